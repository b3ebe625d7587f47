#include "core/vlog.h"

VLog::VLog() = default;

VLog *VLog::instance()
{
    // Deliberately never deleted: messages may still be written during shutdown.
    static VLog *log = new VLog;
    return log;
}
