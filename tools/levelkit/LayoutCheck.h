// Screen checks of a level at a given visible size: the board clear of the tray background
// and the top bar, and a tray whose pieces lie inside the background, do not touch, and are
// each picked by a touch on any of their cells' centres.
#pragma once

#include <string>
#include <vector>

#include "Classes/block/puzzle/rules/GridGeometry.h"
#include "Classes/block/puzzle/rules/LevelElement.h"

namespace levelkit {

[[nodiscard]] std::vector<std::string> boardClearanceFaults(const std::vector<rules::LevelCell>& board,
                                                            qv::Size visible = rules::kDesignSize);
[[nodiscard]] std::vector<std::string> trayLayoutFaults(const std::vector<rules::TrayPiece>& tray,
                                                        qv::Size visible = rules::kDesignSize);

// The touch areas of the tray's pieces in tray order (touch-bar coordinates).
[[nodiscard]] std::vector<rules::TrayArea> trayAreas(const std::vector<rules::TrayPiece>& tray,
                                                     qv::Size visible = rules::kDesignSize);

}  // namespace levelkit
