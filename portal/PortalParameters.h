#pragma once
// What the host tells the game about the portal at start-up, and the call-back through
// which the game notifies the host.

#include <functional>
#include <string>

// Called with a notification's name and value; the game registers it at start-up.
using HostNotification = std::function<void(const std::string& name, const std::string& value)>;

struct PortalParameters {
  bool dataGatheringEnabled = true;  // not "nodatagathering"
  bool scoresEnabled = true;         // not "noscores"
  std::string gameId;                // "gameID"
  std::string skinnedGameId;         // "skinnedGameID"
  std::string gameSetId;             // "gameSetID"
  std::string visitId;               // "visitID"
  std::string documentBase;          // "documentbase", a URL
  std::string codebaseHost;          // "codebaseHost", a host with an optional ":port"
  std::string errorPage;             // "errorPage"
  std::string valueText;             // "adUrl"
  std::string reportPath = "/servlet/DataGathering";
  std::string scorePath = "/servlet/GameInfo";
};
