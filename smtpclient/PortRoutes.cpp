#include "smtpclient/PortRoutes.h"

#include <mutex>
#include <utility>

namespace smtpclient {
namespace {

std::mutex routesLock;
std::map<int, int> routes;

}  // namespace

void SetPortRoutes(std::map<int, int> loopbackPortByPort) {
  const std::lock_guard<std::mutex> hold(routesLock);
  routes = std::move(loopbackPortByPort);
}

std::map<int, int> PortRoutes() {
  const std::lock_guard<std::mutex> hold(routesLock);
  return routes;
}

}  // namespace smtpclient
