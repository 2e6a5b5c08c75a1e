// Chat and the media viewer sit below cards in the layering: they reach the
// creation dialog, the task details and the PDF renderer through the slots
// this registers while they are mounted.
import { useEffect } from "react";
import { registerMessageTasks } from "../../chat";
import { registerPdfRenderer } from "../../media";
import { PdfPages } from "../previews/PdfPages";
import { openCreateTaskDialog } from "../create/create-dialog-store";
import { useTaskDetails } from "../task-context/task-details-context";

export function ChatMessageTasks() {
  const { openTask } = useTaskDetails();
  useEffect(() => registerMessageTasks({ create: openCreateTaskDialog, open: ({ uuid, title }) => openTask(uuid, title) }), [openTask]);
  useEffect(() => registerPdfRenderer(PdfPages), []);
  return null;
}
