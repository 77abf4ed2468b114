#include "task_service.h"

void TaskQueue::Append(Task task) {
  std::lock_guard<std::recursive_mutex> lock(mutex);
  tasks.push_back(std::move(task));
}

std::list<Task> TaskQueue::TakeAll() {
  std::list<Task> taken;
  std::lock_guard<std::recursive_mutex> lock(mutex);
  taken.swap(tasks);
  return taken;
}

void V8TaskService::Start() {
  asyncReady = uv_async_init(uv_default_loop(), &async, OnAsync) == 0;
  async.data = &queue;
}

// Without a handle nothing would ever run a task, so none is kept.
void V8TaskService::Post(Task task) {
  if (!asyncReady) return;
  queue.Append(std::move(task));
  uv_async_send(&async);
}

void V8TaskService::OnAsync(uv_async_t* handle) { RunPendingTasks(handle); }

void V8TaskService::RunPendingTasks(uv_async_t* handle) {
  std::list<Task> pending = static_cast<TaskQueue*>(handle->data)->TakeAll();
  while (!pending.empty()) {
    pending.front()();
    pending.pop_front();
  }
}

V8TaskService* const g_v8TaskService = new V8TaskService;
