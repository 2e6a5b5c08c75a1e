import type { Feature } from "../core/boot/feature";
import { myTaskRoutes } from "./routes";

export const myTasksFeature: Feature = { name: "my-tasks", routes: myTaskRoutes };
