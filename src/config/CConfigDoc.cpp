#include "config/CConfigDoc.h"

#include "platform/Format.h"
#include "platform/MessageSink.h"
#include "records/RecordFileWriter.h"

#include <fstream>

namespace config {

CConfigDoc::CConfigDoc(const platform::DataFolders& folders, platform::MessageSink& messages) {
    device.Maps().Load(folders, messages);
}

void CConfigDoc::SetDevice(const ConfigDeviceRecord::Raw& raw, bool isDemo) {
    device.Set(raw);
    demo = isDemo;
    UpdateAllViews(nullptr, ConfigHint::Device);
}

std::unique_ptr<CConfigDoc> CConfigDoc::Read(const std::string& path, const platform::DataFolders& folders,
                                             platform::MessageSink& messages) {
    if (!std::ifstream(path, std::ios::binary).is_open()) {
        messages.Show(platform::Format("Error opening file %s.", path.c_str()));
        return nullptr;
    }
    auto doc = std::make_unique<CConfigDoc>(folders, messages);
    doc->SetPath(path);
    return doc;
}

bool CConfigDoc::Write(const std::string& path, platform::MessageSink& messages) {
    records::RecordFileWriter writer;
    if (!writer.Create(path, messages))
        return false;
    return writer.Commit();
}

} // namespace config
