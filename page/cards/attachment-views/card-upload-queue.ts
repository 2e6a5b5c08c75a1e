// This card's tasks of the background upload queue, and how the tab hands
// large files to it.
import { useMemo } from "react";
import { activeUploadStatuses, useUploadQueue } from "../../outbox";
import type { ShownUploadTask, UploadControls } from "../../layout";

export function useCardUploadQueue(cardUuid: string | null | undefined) {
  const queue = useUploadQueue();
  const tasks = useMemo<ShownUploadTask[]>(
    () => queue.tasks.filter((task) => task.target.kind === "card-annex" && task.target.cardUuid === cardUuid && activeUploadStatuses.has(task.status)),
    [queue.tasks, cardUuid],
  );
  const controls: UploadControls = queue;
  const enqueue = (file: File) => (cardUuid ? queue.enqueue(file, { kind: "card-annex", cardUuid }) : undefined);
  return { tasks, controls, enqueue };
}
