import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf, environmentOfRequest, type EnvironmentLocator } from "../auth/access.js";
import { formatDate } from "../dates.js";
import { forbidden, notFound } from "../errors.js";
import { environmentById, environmentMemberRole, toWireEnvironment, type EnvironmentRow } from "../models/boards.js";
import { isCompanyMember } from "../models/card-people.js";
import { ownerCount, removeEnvironmentMember, removeOtherMembers, setEnvironmentMember, setEnvironmentPermission } from "../models/environment-members.js";
import { ENVIRONMENT_ROLES } from "../models/roles.js";
import { userById } from "../models/users.js";
import { socketIdOf } from "../services.js";
import { fieldErrors, wire } from "../wire.js";
import { announceEnvironment, environmentReaders } from "./environment-events.js";
import { memberIdsOf } from "../models/enterprises.js";

const SetMember = z.object({
  environment_id: wire.id(),
  user_id: wire.id(),
  permission: z.enum(ENVIRONMENT_ROLES, "Permissão inválida."),
});
const RemoveMember = z.object({ environment_id: wire.id(), user_id: wire.id() });
const RemoveOthers = z.object({ environment_id: wire.id() });
const Visibility = z.object({
  environment_id: wire.id(),
  permission: z.enum(["public", "private"], "Use public ou private."),
  only_member: wire.int().min(0).max(1).default(0),
});

const bodyEnvironment: EnvironmentLocator = (request) => [(request.body as { environment_id: number }).environment_id];

/** Who is in an environment and with which role, and whether the whole company may enter. */
export const environmentMemberRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock, channels } = app.services;
  const stamp = () => formatDate(clock.now());

  /** Records the change and tells the person whose access changed (their lists and role follow). */
  const announce = (request: FastifyRequest, env: EnvironmentRow, userIds: number[], role: string | null) => {
    const seq = app.services.recordChange("environments", env.id, "update", { id: env.id }, { enterpriseId: env.enterprise_id, environmentId: env.id });
    for (const userId of userIds) {
      app.services.trigger(channels.user(userId), "environment.permission.updated", { environment_id: env.id, role_environment: role }, socketIdOf(request));
    }
    return seq;
  };

  /** The sole owner must hand the role on first: an environment without an owner can no longer be managed. */
  const keepAnOwner = (env: EnvironmentRow, userId: number) => {
    if (environmentMemberRole(db, env.id, userId) === "owner" && ownerCount(db, env.id) <= 1) {
      throw fieldErrors({ user_id: 'Transfira o cargo de "Acesso completo" para outra pessoa antes.' });
    }
  };

  app.post<{ Body: z.infer<typeof SetMember> }>(
    "/permission-environment",
    { config: { access: { environment: "owner", from: bodyEnvironment }, body: SetMember } },
    async (request) => {
      const { environment: env } = environmentOfRequest(request);
      const { user_id: userId, permission } = request.body;
      const person = userById(db, userId);
      if (!person || person.deleted_at || !isCompanyMember(db, env.enterprise_id, userId)) throw notFound("Pessoa não encontrada nesta empresa.");
      if (permission !== "owner") keepAnOwner(env, userId);
      const seq = db.transaction(() => {
        setEnvironmentMember(db, env.id, userId, permission);
        return announce(request, env, [userId], permission);
      })();
      app.services.accessChanged([userId]);
      return { message: `${person.name || person.email} agora tem acesso ao ambiente.`, seq };
    },
  );

  // Anyone may leave; removing someone else is for owners.
  app.post<{ Body: z.infer<typeof RemoveMember> }>(
    "/permission-environment/delete",
    { config: { access: { environment: "view", from: bodyEnvironment }, body: RemoveMember } },
    async (request) => {
      const { environment: env, role } = environmentOfRequest(request);
      const { user_id: userId } = request.body;
      if (userId !== authOf(request).user.id && role !== "owner") throw forbidden("Só quem tem acesso completo gerencia as pessoas do ambiente.");
      keepAnOwner(env, userId);
      const seq = db.transaction(() => {
        removeEnvironmentMember(db, env.id, userId);
        return announce(request, env, [userId], null);
      })();
      app.services.accessChanged([userId]);
      return { message: "Removido do ambiente.", seq };
    },
  );

  app.post<{ Body: z.infer<typeof RemoveOthers> }>(
    "/permission-environment/delete-others",
    { config: { access: { environment: "owner", from: bodyEnvironment }, body: RemoveOthers } },
    async (request) => {
      const { environment: env } = environmentOfRequest(request);
      const removed: number[] = [];
      const seq = db.transaction(() => {
        removed.push(...removeOtherMembers(db, env.id, authOf(request).user.id));
        return announce(request, env, removed, null);
      })();
      app.services.accessChanged(removed);
      return { message: "Pessoas removidas do ambiente.", seq };
    },
  );

  app.post<{ Body: z.infer<typeof Visibility> }>(
    "/environment/update-permission",
    { config: { access: { environment: "owner", from: bodyEnvironment }, body: Visibility } },
    async (request) => {
      const { environment: env, role } = environmentOfRequest(request);
      const seq = db.transaction(() => {
        setEnvironmentPermission(db, env.id, request.body.permission, stamp(), request.body.only_member);
        return app.services.recordChange("environments", env.id, "update", { id: env.id }, { enterpriseId: env.enterprise_id, environmentId: env.id });
      })();
      // Made private (or open to its members only): anyone of the company may have lost it.
      app.services.accessChanged();
      const next = environmentById(db, env.id)!;
      const shared = toWireEnvironment(next, null);
      announceEnvironment(app, next, "environment.updated", { environment: shared }, socketIdOf(request));
      // Those who no longer see it drop it from their lists.
      const readers = new Set(environmentReaders(db, next));
      for (const userId of memberIdsOf(db, env.enterprise_id)) {
        if (!readers.has(userId)) app.services.trigger(channels.user(userId), "environment.permission.updated", { environment_id: env.id, role_environment: null }, socketIdOf(request));
      }
      return { environment: toWireEnvironment(next, role), seq };
    },
  );
};
