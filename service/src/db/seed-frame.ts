import { addSeconds, formatDate } from "../dates.js";
import type { Db } from "./database.js";

/** Demo data for moving between companies and for boards a member does not see. */
export const FRAME_DEMO = {
  /** A second company, the demo manager's own: they belong to both. */
  branch: { uuid: "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a6c", name: "Demo Filial" },
  branchEnvironment: { uuid: "2b3c4d5e-0011-4b00-9b00-000000000011", name: "Operações" },
  /** Private in "Demo": the owner and the manager; the member is not in it. */
  board: { uuid: "2b3c4d5e-0004-4b00-9b00-000000000004", name: "Diretoria" },
} as const;

const COLUMNS = ["A fazer", "Fazendo", "Feito"];

export function writeFrameSeed(db: Db, now: Date, people: { owner: number; manager: number }, demoEnterpriseId: number): void {
  const at = (days: number) => formatDate(addSeconds(now, days * 86400));
  const branchId = Number(
    db
      .prepare(
        `INSERT INTO enterprises (uuid, name, description, photo, color, links, ddi, owner_id, created_at, updated_at)
         VALUES (?, ?, 'Segunda empresa de demonstração', NULL, '#0f766e', NULL, '+55', ?, ?, ?)`,
      )
      .run(FRAME_DEMO.branch.uuid, FRAME_DEMO.branch.name, people.manager, at(-50), at(-50)).lastInsertRowid,
  );
  db.prepare(
    `INSERT INTO onboardings (enterprise_id, stage, update_enterprise, invite_member, create_environment, completed_at)
     VALUES (?, 'completed', 'completed', 'completed', 'completed', ?)`,
  ).run(branchId, at(-49));
  const addMember = db.prepare("INSERT INTO enterprise_members (enterprise_id, user_id, role, created_at) VALUES (?, ?, ?, ?)");
  addMember.run(branchId, people.manager, "owner", at(-50));

  const insertEnv = db.prepare(
    `INSERT INTO environments (uuid, enterprise_id, name, photo, color, permission, user_id, sort, created_at, updated_at)
     VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)`,
  );
  const insertMember = db.prepare("INSERT INTO environment_members (environment_id, user_id, role_environment) VALUES (?, ?, ?)");
  const insertPipeline = db.prepare(
    `INSERT INTO pipelines (uuid, environment_id, name, color, photo, hide, sort, created_at, updated_at)
     VALUES (?, ?, ?, NULL, NULL, 0, ?, ?, ?)`,
  );
  const boards = [
    { env: FRAME_DEMO.branchEnvironment, enterpriseId: branchId, photo: "🏭", color: "#0f766e", permission: "public", sort: 0, n: 90, owner: people.manager, members: [] as number[] },
    {
      env: FRAME_DEMO.board,
      enterpriseId: demoEnterpriseId,
      photo: "🔒",
      color: "#475569",
      permission: "private",
      sort: 3,
      n: 95,
      owner: people.owner,
      members: [people.manager],
    },
  ];
  for (const b of boards) {
    const envId = Number(
      insertEnv.run(b.env.uuid, b.enterpriseId, b.env.name, b.photo, b.color, b.permission, b.owner, b.sort, at(-45), at(-45)).lastInsertRowid,
    );
    insertMember.run(envId, b.owner, "owner");
    for (const id of b.members) insertMember.run(envId, id, "complete_access");
    COLUMNS.forEach((name, i) => {
      const n = String(b.n + i).padStart(4, "0");
      insertPipeline.run(`5e6f7a8b-${n}-4c00-8c00-00000000${n}`, envId, name, i, at(-45), at(-45));
    });
  }
}
