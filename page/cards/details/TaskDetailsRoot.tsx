// Around every route: the layout preferences, the open card and the picked
// card, with the floating details frames and the creation dialog beside the routes.
import { useEffect, type ReactNode } from "react";
import { TooltipProvider } from "../../core/ui";
import { DEBUG_FLAG_KEY } from "../../outbox";
import { CreateTaskDialogHost } from "../create/CreateTaskDialogHost";
import { ChatMessageTasks } from "./ChatMessageTasks";
import { EnterprisePreferencesProvider } from "./enterprise-preferences";
import { SelectedCardProvider } from "./selected-card";
import { TaskDetailsHost } from "./TaskDetailsHost";
import { TaskDetailsProvider } from "./TaskDetailsProvider";
import { useTaskDetails } from "../task-context/task-details-context";

const debugOn = () => {
  try {
    return window.localStorage.getItem(DEBUG_FLAG_KEY) === "1";
  } catch {
    return false;
  }
};

/** With the debug handle on, the open card's operations sit beside the outbox's (end-to-end tests step through cards with them). */
function DebugEntries() {
  const { registerTaskSiblings, openTask, closeTask } = useTaskDetails();
  useEffect(() => {
    if (!debugOn()) return;
    // the handle is made by the root's start-up effect, which runs after this one
    let timer: ReturnType<typeof setTimeout> | undefined;
    let tries = 0;
    const attach = () => {
      const handle = window.vornDb;
      if (handle) handle.taskDetails = { registerTaskSiblings, openTask, closeTask };
      // a start-up that never made the handle is not waited for past 10 s
      else if (++tries < 200) timer = setTimeout(attach, 50);
    };
    attach();
    return () => clearTimeout(timer);
  }, [registerTaskSiblings, openTask, closeTask]);
  return null;
}

export function TaskDetailsRoot({ children }: { children: ReactNode }) {
  return (
    <EnterprisePreferencesProvider>
      <TaskDetailsProvider>
        <SelectedCardProvider>
          {children}
          <TaskDetailsHost />
          <DebugEntries />
          <ChatMessageTasks />
          <TooltipProvider delayDuration={200}>
            <CreateTaskDialogHost />
          </TooltipProvider>
        </SelectedCardProvider>
      </TaskDetailsProvider>
    </EnterprisePreferencesProvider>
  );
}
