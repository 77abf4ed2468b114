// What the frameworks' session events become: the connection statuses mapped
// to session-end and status codes, full-screen flags and reverse-control
// requests, each posted to its record. The event functions run on whatever
// thread the frameworks call the delegates on.
#include "session_events.h"

#include <iterator>

#include "../tovrix_project_lib.h"
#include "../trace.h"
#include "../event_records.h"
#include "debug_log.h"

namespace {

// Made at load and never freed: delegates may post until the process ends.
AsyncValueRecord* const sessionEndRecord = new AsyncValueRecord;
AsyncValueRecord* const statusRecord = new AsyncValueRecord;
AsyncValueRecord* const fullscreenRecord = new AsyncValueRecord;

enum class StatusAction { kNone, kSessionEnd, kStatus };

struct StatusRow {
  StatusAction action;
  int32_t code;
};

// Indexed by the frameworks' connection status; statuses beyond it change nothing.
constexpr StatusRow kConnectionStatuses[] = {
    {StatusAction::kSessionEnd, -3},  // 0
    {StatusAction::kNone, 0},         // 1
    {StatusAction::kSessionEnd, -14}, // 2
    {StatusAction::kStatus, 0},       // 3
    {StatusAction::kSessionEnd, 1},   // 4
    {StatusAction::kStatus, -6},      // 5
    {StatusAction::kStatus, -14},     // 6
    {StatusAction::kStatus, -15},     // 7
    {StatusAction::kStatus, -16},     // 8
    {StatusAction::kSessionEnd, 2},   // 9
};

}  // namespace

void ArmSessionRecords(Nan::Callback* sessionEnd, Nan::Callback* status,
                       Nan::Callback* fullscreen) {
  sessionEndRecord->Arm(sessionEnd, deliverCallEnd);
  statusRecord->Arm(status, deliverLoginResult);
  fullscreenRecord->Arm(fullscreen, deliverFullscreen);
}

void ArmReverseNotifyRecord(Nan::Callback* reverseNotify) {
  reverseNotifyRecord->Arm(reverseNotify, deliverReverseNotify);
}

void DiscardCallback(Nan::Callback* callback) { delete callback; }

void OnTovrixSessionEnd(int64_t code) {
  LOG_DEBUG_HERE("OnTovrixSessionEnd error:%d", static_cast<int32_t>(code));
  sessionEndRecord->Post(code);
}

void TovrixProjectLib::OnTovrixSessionStatus(uint32_t status) {
  LOG_DEBUG_HERE("OnTovrixSessionStatus status:%d", static_cast<int32_t>(status));
  if (status >= std::size(kConnectionStatuses)) return;
  const StatusRow& row = kConnectionStatuses[status];
  if (row.action == StatusAction::kSessionEnd) OnTovrixSessionEnd(row.code);
  if (row.action == StatusAction::kStatus) statusRecord->Post(row.code);
}

void TovrixProjectLib::OnFullScreenStatus(int32_t status) {
  Trace("fullscreen status is ", status);
  fullscreenRecord->Post(status != 0 ? 1 : 0);
}

void TovrixProjectLib::OnReverseNotify(const char* receiverIp1, const char* receiverIp2,
                                       const char* targetName, const char* targetPinCode) {
  Trace("回调参数为：IP1 is ", receiverIp1, ",ip2 is ", receiverIp2);
  onReverseNotify(receiverIp1, receiverIp2, targetName, targetPinCode);
}
