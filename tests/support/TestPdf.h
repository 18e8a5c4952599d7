#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Small PDF helpers for tests. All of them return false when the file could not be made.

// Writes a valid PDF with one page per entry of `pages`; each page shows its lines of text
// (Helvetica, top to bottom) so that poppler extracts exactly those lines in order. A page with
// no lines is an empty page. Characters: Latin-1 (written with WinAnsiEncoding) and the
// ligatures U+FB00..U+FB06, which are drawn as single ligature glyphs; anything else becomes '?'.
// Lines should be non-empty and not start or end with spaces (poppler drops those).
// The pages whose indexes (from 0) are in imagePages show a grey picture instead, like a
// scanned page without a text layer; their lines are ignored.
bool WriteTextPdf(const QString &path, const QList<QStringList> &pages, const QList<int> &imagePages = {});

// Eight pages for WriteTextPdf, "page N words" on each but pages 3-4 and 7, which are empty.
QList<QStringList> PagesThreeFourAndSevenEmpty();

// Writes a PDF of scanned pages: each page of `pages` is written as WriteTextPdf writes it,
// rendered by poppler's pdftoppm in grey at 300 dpi, and shown as that picture alone, with no
// text layer (a page without lines is a white picture). The pages whose indexes are in
// damagedPages show a picture whose compressed data is broken.
bool WriteScannedPdf(const QString &path, const QList<QStringList> &pages, const QList<int> &damagedPages = {});

// Writes a one-page PDF showing one line of Chinese text (characters of the Basic
// Multilingual Plane) in the standard font STSong-Light, which is named but not embedded:
// a Type0 font with the encoding UniGB-UCS2-H over the Adobe-GB1 character collection, the
// text written as 4-digit hex code points. Poppler reads it only with its CJK encoding data.
bool WriteChinesePdf(const QString &path, const QString &line);

// Encrypts `inPath` into `outPath` with AES-256 by running
// `qpdf --encrypt USER OWNER 256 -- in out`. An empty user password gives a PDF that opens
// without a password but is still encrypted.
bool EncryptPdf(const QString &inPath, const QString &outPath, const QString &userPassword,
                const QString &ownerPassword);

// Writes a file whose bytes start like a PDF but are damaged beyond repair: a truncated
// catalog, broken objects and an xref table that points nowhere.
bool WriteDamagedPdf(const QString &path);
