import { Suspense, useEffect, useState } from "react";
import { useAuth } from "../../auth";
import { lazyNamed } from "../../core/boot/lazy-named";
import { registerFrameAction } from "../../layout";
import { closeCreateTaskDialog, openCreateTaskDialog, useCreateDialogRequest } from "./create-dialog-store";

// The dialog's form, editor and pickers load when it is first opened.
const CreateTaskModal = lazyNamed(() => import("./CreateTaskModal"), "CreateTaskModal");

/** The one creation dialog of the page, opened by Ctrl+N and by `openCreateTaskDialog`; mounted from its first opening on. */
export function CreateTaskDialogHost() {
  const { isAuthenticated } = useAuth();
  const request = useCreateDialogRequest();
  const [opened, setOpened] = useState(false);
  useEffect(() => (isAuthenticated ? registerFrameAction("create-task", () => openCreateTaskDialog()) : undefined), [isAuthenticated]);
  // Remembered while rendering, so the render that opens it already mounts it.
  if (request !== null && !opened) setOpened(true);
  if (!isAuthenticated || (request === null && !opened)) return null;
  return (
    <Suspense fallback={null}>
      <CreateTaskModal {...(request ?? {})} isOpen={request !== null} onClose={closeCreateTaskDialog} />
    </Suspense>
  );
}
