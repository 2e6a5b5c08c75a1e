import type { FastifyPluginAsync } from "fastify";
import { testControlRoutes } from "./controls.js";
import { largeBoardRoutes } from "./large-board.js";
import { outboxTestRoutes } from "./outbox.js";
import { spreadsheetTestRoutes } from "./spreadsheets.js";
import { storageTestRoutes } from "./storage.js";
import { whatsappTestRoutes } from "./whatsapp.js";

/** Routes for end-to-end tests only: registered under /api/__test when the server runs with --test-mode. */
export const testModeRoutes: FastifyPluginAsync = async (app) => {
  await app.register(testControlRoutes);
  await app.register(outboxTestRoutes, { prefix: "/outbox" });
  await app.register(largeBoardRoutes);
  await app.register(storageTestRoutes);
  await app.register(whatsappTestRoutes);
  await app.register(spreadsheetTestRoutes);
};
