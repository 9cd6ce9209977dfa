#pragma once

#include "server/options.h"

namespace velmora_server {

// `velmora-server admin list|export`: prints the records on stdout; returns the exit code.
int runAdminCommand(const AdminOptions& options);

}  // namespace velmora_server
