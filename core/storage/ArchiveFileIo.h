#pragma once
// The file functions minizip reads the media archive through: plain positioned reads
// of the file with one block of it kept, so that the walk over the central directory
// (a seek and a few small reads per member) costs no system call per member, where
// the C library's stream refills its whole buffer after every seek. Only plain files
// open; the archive is never written through these.

#include <minizip/ioapi.h>

void FillArchiveFileFunctions(zlib_filefunc64_def* functions);
