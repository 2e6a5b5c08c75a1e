// Chat sits below cards in the layering: it reaches the creation dialog and
// the task details through the slot this registers while they are mounted.
import { useEffect } from "react";
import { registerMessageTasks } from "../../chat";
import { openCreateTaskDialog } from "../create/create-dialog-store";
import { useTaskDetails } from "./task-details-context";

export function ChatMessageTasks() {
  const { openTask } = useTaskDetails();
  useEffect(() => registerMessageTasks({ create: openCreateTaskDialog, open: ({ uuid, title }) => openTask(uuid, title) }), [openTask]);
  return null;
}
