#pragma once

#include <QByteArray>
#include <QString>

// Why a listed file gave no text.
struct ConversionFailure
{
    enum class Reason {
        ConverterNotStarted, // the converter program could not be started
        CannotOpen,          // the file could not be opened (missing, no permission, a folder)
        NotPdf,
        Damaged,
        PasswordNeeded, // protected by a password, and none was given
        WrongPassword,
        CannotWrite, // the text could not be written
        ConverterCrashed,
        ConverterFailed, // an exit status the converter does not give
    };

    Reason reason = Reason::ConverterFailed;
    // The system's own words where there are some ("No such file or directory"), the program's
    // path for a converter that could not be started, the exit status of an unknown failure.
    QString why;
};

// The failure told by a converter that ended with `exitCode` (as ConverterWorker gives it)
// after printing `messages`. `converter` is the program's path, for when it did not start.
ConversionFailure ConverterFailure(int exitCode, const QByteArray &messages, const QString &converter,
                                   const QString &startFailure = {});

// The reason in full sentences, for the details of the window's message.
QString FailureDetails(const ConversionFailure &failure);

// The reason as a short phrase, for one line of a command-line tool ("not a PDF file").
QString FailureReason(const ConversionFailure &failure);
