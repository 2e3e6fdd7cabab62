#pragma once
// The "udp" object of a role's scenario section: where the role's UDP socket is bound and where
// what it sends goes, {"address": "127.0.0.2", "port": 0, "target": "127.0.0.1:1026"}.

#include "Role.h"

#include <QJsonObject>

class ScenarioReader;

// Reads the section's "udp" object when there is one (true in *present); needsTarget refuses
// one without a target.
bool ReadUdpEndpoint(ScenarioReader& in, bool needsTarget, Role::UdpEndpoint* endpoint, bool* present);
QJsonObject UdpEndpointJson(const Role::UdpEndpoint& endpoint);
