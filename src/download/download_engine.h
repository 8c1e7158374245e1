// Client of the download library "C:\qrx\xldl.dll". The class holds no state: each library
// operation forwards to one XL_ function and returns its result unchanged; the other
// operations turn the library's codes, counts and strings into the program's GBK texts.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// A byte string may hold zero bytes; it is kept in a std::string.
using ByteString = std::string;

class DownloadEngine final {
 public:
  virtual void Destroy();
  virtual DownloadEngine* Copy() const;

  // Conversions.
  virtual ByteString AnsiToWide(const std::string& text) const;
  virtual std::string WideToAnsi(const ByteString& units) const;
  virtual ByteString ArrayToBytes(const void* array, std::size_t count) const;
  virtual std::string TaskStatusName(std::int32_t code) const;
  virtual std::string TaskErrorName(std::int32_t code) const;
  virtual std::int64_t ToUnsigned(std::int32_t value) const;
  virtual std::string UrlEncode(const std::string& text) const;
  virtual std::string UrlDecode(const std::string& text) const;
  // radix: 0 hexadecimal (also when out of range), 1 decimal, 2 octal, 3 binary.
  virtual std::int32_t ParseNumber(const std::string& text, int radix = 0) const;

  // Library operations.
  virtual std::int32_t Init();
  virtual std::int32_t InitAsync();
  virtual std::int32_t UnInit();
  virtual std::int32_t CreateTask(const std::string& url, const std::string& fileName,
                                  const std::string& saveDirectory, const std::string& referrer = "",
                                  const std::string& cookies = "", std::int32_t optionD = 0,
                                  std::int32_t optionA = 0, std::int32_t optionC = 0);
  virtual std::int32_t CreateTaskByUrl(const std::string& url, const std::string& fileName,
                                       const std::string& saveDirectory, std::int32_t flag);
  virtual std::int32_t StartTask(std::int32_t handle);
  virtual std::int32_t StopTask(std::int32_t handle);
  virtual std::int32_t ForceStopTask(std::int32_t handle);
  virtual std::int32_t DeleteTask(std::int32_t handle);
  virtual std::int32_t DeleteTempFile(const std::string& fileName, const std::string& saveDirectory);
  // Writes nothing when the library reports failure.
  virtual void QueryTaskInfo(std::int32_t handle, std::string& statusName, std::string& errorName,
                             std::string& fileName, std::string& totalSize, std::string& downloaded,
                             float& percent, std::int32_t& value7, std::int32_t& value8,
                             std::string& size9, std::string& size10, std::string& size11,
                             std::string& speed, std::string& rate13, std::string& rate14,
                             std::int32_t& value15, std::int32_t& value16, std::string& remainingTime);
  virtual void SetSpeedLimit(std::int32_t limit);
  virtual void SetUploadSpeedLimit(std::int32_t firstLimit, std::int32_t secondLimit);
  virtual std::string ParseThunderUrl(const std::string& url);

  // Texts such as 1.5GB and 1.50MB/S.
  virtual std::string FormatSize(std::int64_t bytes) const;
  virtual std::string FormatSpeed(std::int32_t bytesPerSecond) const;
};
