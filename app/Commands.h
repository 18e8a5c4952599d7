#pragma once

// The ids of the command-bar commands; the toolbar's buttons and their icons carry them.
enum CommandId : int {
    AddFilesCommand = 1000,
    AddFolderCommand = 1001,
    StartAnalyzingCommand = 1002,
    ClearListCommand = 1003,
    HelpCommand = 1004,
};
