import { useEffect } from "react";
import { useAuth } from "../../auth";
import { registerFrameAction } from "../../layout";
import { closeCreateTaskDialog, openCreateTaskDialog, useCreateDialogRequest } from "./create-dialog-store";
import { CreateTaskModal } from "./CreateTaskModal";

/** The one creation dialog of the page, opened by Ctrl+N and by `openCreateTaskDialog`. */
export function CreateTaskDialogHost() {
  const { isAuthenticated } = useAuth();
  const request = useCreateDialogRequest();
  useEffect(() => (isAuthenticated ? registerFrameAction("create-task", () => openCreateTaskDialog()) : undefined), [isAuthenticated]);
  if (!isAuthenticated) return null;
  return <CreateTaskModal {...(request ?? {})} isOpen={request !== null} onClose={closeCreateTaskDialog} />;
}
