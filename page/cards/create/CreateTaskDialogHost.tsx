import { useEffect } from "react";
import { useAuth } from "../../auth";
import { DeferredPart } from "../../core/boot/DeferredPart";
import { lazyNamed } from "../../core/boot/lazy-named";
import { useFirstIdle } from "../../core/hooks";
import { registerFrameAction } from "../../layout";
import { closeCreateTaskDialog, openCreateTaskDialog, useCreateDialogRequest } from "./create-dialog-store";

// The dialog's form, editor and pickers load once someone is signed in and the
// page is first idle (or at the first request, if sooner), not with the sign-in
// page nor beside the first screen; mounted closed from then on, it reads the
// lists it offers while the page is online.
const CreateTaskModal = lazyNamed(() => import("./CreateTaskModal"), "CreateTaskModal");

/** The one creation dialog of the page, opened by Ctrl+N and by `openCreateTaskDialog`. */
export function CreateTaskDialogHost() {
  const { isAuthenticated } = useAuth();
  const request = useCreateDialogRequest();
  const idle = useFirstIdle();
  useEffect(() => (isAuthenticated ? registerFrameAction("create-task", () => openCreateTaskDialog()) : undefined), [isAuthenticated]);
  if (!isAuthenticated || (!idle && request === null)) return null;
  return (
    <DeferredPart>
      <CreateTaskModal {...(request ?? {})} isOpen={request !== null} onClose={closeCreateTaskDialog} />
    </DeferredPart>
  );
}
