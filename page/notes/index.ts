// Notes.
import type { Feature } from "../core/boot/feature";
import { noteRoutes } from "./routes";

export const notesFeature: Feature = { name: "notes", routes: noteRoutes };
