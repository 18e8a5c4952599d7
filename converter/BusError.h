#pragma once

#include <cstddef>
#include <string>

// The converter reads a PDF from a mapping of its file. A file cut short while it is read (a
// copy onto it started again) turns the next read past its new end into a bus error. Instead of
// dying from it, the converter then gives the command's answer for a file that changed while it
// was read, with status CannotOpen, removes the text it was writing, and ends.

// Installs the handler; `serving` chooses the answer's form: the --serve answer line on stdout,
// or the message on stderr.
void CatchBusErrors(bool serving);

// The mapping that the document being read lives in; null when there is none.
void WatchMapping(const void *start, std::size_t size);

// Makes the answer ready for the command about to read the PDF (its name as messages show it),
// since the handler may only write it.
void PrepareChangedAnswer(const std::string &printablePath);
