#pragma once

#include <QString>

#include <stdexcept>

// A run-time failure inside an analysis run: the run reports it with the number of the
// failing step and carries on with the next step.
class RunFailure : public std::runtime_error
{
public:
    explicit RunFailure(const QString &description)
        : std::runtime_error(description.toStdString())
    {
    }
    QString description() const { return QString::fromStdString(what()); }
};

// Thrown out of a run when its host says the program is closing; never reported.
class RunCancelled : public std::exception
{
public:
    const char *what() const noexcept override { return "analysis run cancelled"; }
};
