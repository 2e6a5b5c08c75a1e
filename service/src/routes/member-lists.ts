import type { FastifyPluginAsync } from "fastify";
import { environmentOfRequest, membershipOfRequest, pathId } from "../auth/access.js";
import { companyPeople, environmentPeople, type PersonRow } from "../models/card-people.js";

const person = (p: PersonRow) => ({
  id: p.id,
  name: p.name,
  email: p.email,
  color: p.color,
  profile_photo_path: p.profile_photo_path,
  color_icon_enterprise: p.color ? { color: p.color } : null,
});

/** Who may be picked as responsible: the company's people and an environment's. */
export const memberListRoutes: FastifyPluginAsync = async (app) => {
  const { db } = app.services;

  app.get<{ Params: { id: string } }>(
    "/enterprise/all-users/:id",
    { config: { access: { company: "member", from: (request) => pathId(request) } } },
    async (request) => ({
      users: companyPeople(db, membershipOfRequest(request).enterprise.id).map((p) => ({ user: { ...person(p), role: p.role } })),
    }),
  );

  // A public environment lets every company member in (with "edit" when they have no row of their own);
  // such rows say `implicit`, as there is no membership to remove.
  app.get<{ Params: { environmentId: string } }>(
    "/permission-environment/see-permissions/:environmentId",
    { config: { access: { environment: "view", from: (request) => [pathId(request, "environmentId")] } } },
    async (request) => {
      const { environment } = environmentOfRequest(request);
      const rows: { id: number; role_environment: string; user: ReturnType<typeof person>; implicit?: boolean }[] = environmentPeople(db, environment.id).map((p) => ({
        id: p.id,
        role_environment: p.role_environment,
        user: person(p),
      }));
      if (environment.permission === "public") {
        const listed = new Set(rows.map((r) => r.user.id));
        for (const p of companyPeople(db, environment.enterprise_id)) {
          if (!listed.has(p.id)) rows.push({ id: p.id, role_environment: "edit", user: person(p), implicit: true });
        }
      }
      return { permissions: rows };
    },
  );
};
