// Around every route: the layout preferences, the open card and the picked
// card, with the floating details frames and the creation dialog beside the routes.
import type { ReactNode } from "react";
import { TooltipProvider } from "../../core/ui";
import { CreateTaskDialogHost } from "../create/CreateTaskDialogHost";
import { EnterprisePreferencesProvider } from "./enterprise-preferences";
import { SelectedCardProvider } from "./selected-card";
import { TaskDetailsHost } from "./TaskDetailsHost";
import { TaskDetailsProvider } from "./TaskDetailsProvider";

export function TaskDetailsRoot({ children }: { children: ReactNode }) {
  return (
    <EnterprisePreferencesProvider>
      <TaskDetailsProvider>
        <SelectedCardProvider>
          {children}
          <TaskDetailsHost />
          <TooltipProvider delayDuration={200}>
            <CreateTaskDialogHost />
          </TooltipProvider>
        </SelectedCardProvider>
      </TaskDetailsProvider>
    </EnterprisePreferencesProvider>
  );
}
