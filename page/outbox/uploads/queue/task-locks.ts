// One tab uploads a task: the tab that queued or restored it holds a Web Lock
// named after it for as long as the task is in its list. A tab starting later
// restores only the tasks whose lock it can take, so a task left by a closed
// tab comes back once, and one still owned by an open tab is left to it.

export interface TaskLocks {
  /** True when this tab now owns the task. */
  claim(taskId: string): Promise<boolean>;
  release(taskId: string): void;
}

const lockName = (taskId: string) => `vorn-upload:${taskId}`;

export function webTaskLocks(): TaskLocks {
  const releases = new Map<string, () => void>();
  const locks = typeof navigator !== "undefined" ? navigator.locks : undefined;
  return {
    claim(taskId) {
      if (releases.has(taskId)) return Promise.resolve(true);
      // Without Web Locks there is no other tab to ask: the task is this tab's.
      if (!locks) return Promise.resolve(true);
      return new Promise<boolean>((resolve) => {
        locks
          .request(lockName(taskId), { ifAvailable: true }, (lock) => {
            if (!lock) {
              resolve(false);
              return undefined;
            }
            resolve(true);
            return new Promise<void>((release) => releases.set(taskId, release));
          })
          .catch(() => resolve(false));
      });
    },
    release(taskId) {
      releases.get(taskId)?.();
      releases.delete(taskId);
    },
  };
}
