// Program shutdown state that lower layers read.
#pragma once

// Set while the program frees everything at exit: the block heap then leaves
// an already free block alone and gives back its last chunk too.
extern unsigned char shutdown_pass;
