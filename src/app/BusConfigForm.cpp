/*
 * Moves the bus configuration between board, profile and the form's list indexes. Load takes the
 * fields from the profile when the save flag is set there, otherwise from the board. Apply writes
 * the board, then the flag and values the next Load will find.
 */
#include "app/BusConfigForm.h"

#include "link/AnalyzerLink.h"
#include "link/BoardModel.h"
#include "platform/Profile.h"
#include "platform/ProfileKeys.h"

#include <algorithm>

namespace app {

namespace keys = platform::keys;

BusConfigForm BusConfigForm::Load(analyzer::AnalyzerLink& link, const platform::Profile& profile) {
    BusConfigForm form;
    form.save = profile.GetInt(keys::kSetup, keys::kSaveBusConfig, 0) != 0;
    if (form.save) {
        form.fields.busMode = profile.GetInt(keys::kSetup, keys::kBusMode, 0);
        form.fields.busWidth = profile.GetInt(keys::kSetup, keys::kBusWidth, 0);
        form.fields.busVoltage = profile.GetInt(keys::kSetup, keys::kBusVoltage, 0);
        form.fields.busFrequency = profile.GetInt(keys::kSetup, keys::kBusFrequency, 0);
        // Apply stores no master lock in the profile, so a form loaded from there starts with it
        // off.
        form.fields.masterLock = 0;
    } else {
        form.fields = link.ReadBusConfig();
    }
    form.modes = analyzer::BusModesOfModel(link.GetModelId());
    const auto it = std::find(form.modes.begin(), form.modes.end(), form.fields.busMode);
    // A mode the model does not offer selects entry 0, while fields.busMode keeps the value that
    // was read.
    form.modeIndex = it == form.modes.end() ? 0 : static_cast<int>(it - form.modes.begin());
    form.widthIndex = form.fields.busWidth == 0 || form.fields.busWidth == 1 ? form.fields.busWidth : -1;
    form.voltageIndex =
        form.fields.busVoltage == 0 || form.fields.busVoltage == 1 ? form.fields.busVoltage : -1;
    return form;
}

void BusConfigForm::Apply(analyzer::AnalyzerLink& link, platform::Profile& profile,
                          const analyzer::BusConfig& fields, bool save) {
    link.WriteBusConfig(fields);
    // Written even when false, because Load decides by this flag; older values then stay in the
    // profile unread.
    profile.SetInt(keys::kSetup, keys::kSaveBusConfig, save ? 1 : 0);
    if (save) {
        profile.SetInt(keys::kSetup, keys::kBusMode, fields.busMode);
        profile.SetInt(keys::kSetup, keys::kBusWidth, fields.busWidth);
        profile.SetInt(keys::kSetup, keys::kBusVoltage, fields.busVoltage);
        profile.SetInt(keys::kSetup, keys::kBusFrequency, fields.busFrequency);
    }
}

} // namespace app
