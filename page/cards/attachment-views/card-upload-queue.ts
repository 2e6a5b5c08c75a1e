// This card's tasks of the background upload queue, and how the tab hands
// large files to it.
import { useMemo } from "react";
import { useUploadQueue } from "../../outbox";
import type { ShownUploadTask, UploadControls } from "../../layout";

const SHOWN = new Set(["queued", "uploading", "finalizing", "pausing", "paused", "interrupted", "error"]);

export function useCardUploadQueue(cardUuid: string | null | undefined) {
  const queue = useUploadQueue();
  const tasks = useMemo<ShownUploadTask[]>(
    () => queue.tasks.filter((task) => task.target.kind === "card-annex" && task.target.cardUuid === cardUuid && SHOWN.has(task.status)),
    [queue.tasks, cardUuid],
  );
  const controls: UploadControls = useMemo(
    () => ({ cancel: queue.cancel, pause: queue.pause, resume: queue.resume, retry: queue.retry, dismiss: queue.dismiss }),
    [queue.cancel, queue.pause, queue.resume, queue.retry, queue.dismiss],
  );
  const enqueue = (file: File) => (cardUuid ? queue.enqueue(file, { kind: "card-annex", cardUuid }) : undefined);
  return { tasks, controls, enqueue };
}
