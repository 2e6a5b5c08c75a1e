import type { FastifyInstance } from "fastify";
import { environmentRoleFor } from "../auth/access.js";
import type { Db } from "../db/database.js";
import type { EnvironmentRow } from "../models/boards.js";
import { memberIdsOf } from "../models/enterprises.js";

/** The company's people who may read an environment (a deleted one: who could until now). */
export function environmentReaders(db: Db, env: EnvironmentRow): number[] {
  const live = { ...env, deleted_at: null };
  return memberIdsOf(db, env.enterprise_id).filter((userId) => environmentRoleFor(db, live, userId) !== null);
}

/**
 * Where events about an environment (its record, its columns) go: the
 * company channel for a public environment, each reader's own company
 * channel for a private one, which the rest of the company must not hear of.
 * Taken before an environment is deleted for good, whose readers go with it.
 */
export function environmentChannels(app: FastifyInstance, env: EnvironmentRow): string[] {
  const { db, channels } = app.services;
  if (env.permission === "public") return [channels.enterprise(env.enterprise_id)];
  return environmentReaders(db, env).map((userId) => channels.enterpriseUser(env.enterprise_id, userId));
}

/** Sends an event about an environment to those who may read it (`environmentChannels`). */
export function announceEnvironment(app: FastifyInstance, env: EnvironmentRow, event: string, data: unknown, exceptSocketId?: string): void {
  app.services.trigger(environmentChannels(app, env), event, data, exceptSocketId);
}
