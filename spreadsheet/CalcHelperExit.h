#pragma once

// The exit codes of the office helper program tallivorn-calc, one for each way it can fail.
namespace CalcHelperExit {
inline constexpr int Done = 0;
inline constexpr int BadInput = 1;               // unusable arguments or sheet stream
inline constexpr int OfficeNotStarted = 2;       // the office program could not be run
inline constexpr int OfficeNoAnswer = 3;         // the office did not answer within the time limit
inline constexpr int OfficeEndedAtStart = 4;     // the office program failed before it answered
inline constexpr int OfficeStoppedAnswering = 5; // a call made while filling was not answered in time
inline constexpr int OfficeLost = 6;             // the office went away part-way
inline constexpr int OfficeFailed = 7;           // the office refused a call (no spreadsheet component, ...)
} // namespace CalcHelperExit
