// The operations that forward to the download library, one XL_ function each.
#include <algorithm>
#include <cstring>
#include <memory>

#include "download/download_engine.h"
#include "download/task_records.h"
#include "download/xl_library.h"

using xl::Call;
using xl::Fn;

namespace {

// Copies a UTF-16 form (terminator included) to the start of a zeroed field. The caller keeps
// the text within the field; a longer one is cut so that it never runs past the field.
template <size_t N>
void CopyUnits(xl::Unit (&field)[N], const ByteString& units) {
  std::memcpy(field, units.data(), std::min(units.size(), sizeof field));
}

// The UTF-16 form's address, or null for the empty text.
const xl::Unit* UnitsOrNull(const ByteString& units) {
  return units.empty() ? nullptr : reinterpret_cast<const xl::Unit*>(units.data());
}

}  // namespace

std::int32_t DownloadEngine::Init() { return Call<std::int32_t>(Fn::Init); }
std::int32_t DownloadEngine::InitAsync() { return Call<std::int32_t>(Fn::InitAsyn); }
std::int32_t DownloadEngine::UnInit() { return Call<std::int32_t>(Fn::UnInit); }

std::int32_t DownloadEngine::CreateTask(const std::string& url, const std::string& fileName,
                                        const std::string& saveDirectory, const std::string& referrer,
                                        const std::string& cookies, std::int32_t optionD,
                                        std::int32_t optionA, std::int32_t optionC) {
  auto params = std::make_unique<xl::TaskParams>();  // value-initialised: zero throughout
  CopyUnits(params->url, AnsiToWide(url));
  CopyUnits(params->referrer, AnsiToWide(referrer));
  CopyUnits(params->cookies, AnsiToWide(cookies));
  CopyUnits(params->fileName, AnsiToWide(fileName));
  CopyUnits(params->saveDirectory, AnsiToWide(saveDirectory));
  params->optionB = 10;
  params->optionD = optionD;
  params->optionA = optionA;
  params->optionC = optionC;
  return Call<std::int32_t>(Fn::CreateTask, params.get());
}

std::int32_t DownloadEngine::CreateTaskByUrl(const std::string& url, const std::string& fileName,
                                             const std::string& saveDirectory, std::int32_t flag) {
  ByteString u = AnsiToWide(url), f = AnsiToWide(fileName), d = AnsiToWide(saveDirectory);
  // The library takes the directory before the file name.
  return Call<std::int32_t>(Fn::CreateTaskByURL, UnitsOrNull(u), UnitsOrNull(d), UnitsOrNull(f), flag);
}

std::int32_t DownloadEngine::StartTask(std::int32_t handle) { return Call<std::int32_t>(Fn::StartTask, handle); }
std::int32_t DownloadEngine::StopTask(std::int32_t handle) { return Call<std::int32_t>(Fn::StopTask, handle); }
std::int32_t DownloadEngine::ForceStopTask(std::int32_t handle) {
  return Call<std::int32_t>(Fn::ForceStopTask, handle);
}
std::int32_t DownloadEngine::DeleteTask(std::int32_t handle) { return Call<std::int32_t>(Fn::DeleteTask, handle); }

std::int32_t DownloadEngine::DeleteTempFile(const std::string& fileName, const std::string& saveDirectory) {
  auto params = std::make_unique<xl::TaskParams>();
  CopyUnits(params->fileName, AnsiToWide(fileName));
  CopyUnits(params->saveDirectory, AnsiToWide(saveDirectory));
  return Call<std::int32_t>(Fn::DelTempFile, params.get());
}

void DownloadEngine::SetSpeedLimit(std::int32_t limit) { Call<std::int32_t>(Fn::SetSpeedLimit, limit); }

void DownloadEngine::SetUploadSpeedLimit(std::int32_t firstLimit, std::int32_t secondLimit) {
  Call<std::int32_t>(Fn::SetUploadSpeedLimit, firstLimit, secondLimit);
}

std::string DownloadEngine::ParseThunderUrl(const std::string& url) {
  ByteString u = AnsiToWide(url);
  ByteString out(256, '\0');
  Call<std::int32_t>(Fn::ParseThunderPrivateUrl, UnitsOrNull(u), reinterpret_cast<xl::Unit*>(out.data()),
                     std::int32_t{256});
  return WideToAnsi(out);
}
