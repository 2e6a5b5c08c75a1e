import type { Feature } from "../core/boot/feature";
import { lazyNamed, lazyPart } from "../core/boot/lazy-named";
import { ENVIRONMENT_RECURRING_DIALOG } from "./recurring/recurring-dialog-name";
import { myTaskRoutes } from "./routes";

export const myTasksFeature: Feature = {
  name: "my-tasks",
  routes: myTaskRoutes,
  // an environment's recurring tasks, opened from the environment header
  frameDialogs: { [ENVIRONMENT_RECURRING_DIALOG]: lazyNamed(() => import("./recurring/EnvironmentRecurringHost"), "EnvironmentRecurringHost") },
  // the ready-made views of the inbox beside the list and the recurring tasks
  sidebarSections: {
    tasks: lazyPart(() => import("./tree/TasksTree"), "TasksTree"),
    calendar: lazyPart(() => import("./calendar/MyCalendarsSidebar"), "MyCalendarsSidebar"),
  },
};
