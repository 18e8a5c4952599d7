#pragma once

// The converter's exit statuses. Tallivorn reads them to tell the user why a file gave no
// text, so a number, once given, keeps its meaning.
namespace ConverterExit {
inline constexpr int Converted = 0;
inline constexpr int CannotWrite = 1; // the text file could not be written; the message ends in the system's reason
inline constexpr int BadUsage = 2;
inline constexpr int CannotOpen = 3; // the PDF file could not be opened or read; the message ends in the reason
inline constexpr int NotPdf = 4;
inline constexpr int Damaged = 5;
inline constexpr int PasswordNeeded = 6; // protected, and no password was given
inline constexpr int WrongPassword = 7;
inline constexpr int OcrLanguageMissing = 8; // a language asked for by -ocr is not installed
} // namespace ConverterExit
