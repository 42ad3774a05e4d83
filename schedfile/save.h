// The kind of save in progress.
#pragma once

// 0 a save of the document, 1 a backup copy, 2 a timed backup.
extern unsigned char backup_save;
