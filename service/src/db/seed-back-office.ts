import type { Db } from "./database.js";
import { formatDate } from "../dates.js";

const FIRST = ["Ana", "Bruno", "Carla", "Daniel", "Eduarda", "Felipe", "Gabriela", "Henrique", "Isabela", "João", "Larissa", "Lucas", "Mariana", "Nicolas", "Paula", "Rafael", "Sofia", "Thiago", "Vitória", "Yuri"];
const LAST = ["Almeida", "Barbosa", "Cardoso", "Dias", "Ferreira", "Gomes", "Lima", "Moura", "Nunes", "Oliveira", "Pereira", "Ribeiro", "Santana", "Teixeira", "Vieira"];
const TRADE = ["Padaria", "Clínica", "Estúdio", "Oficina", "Agência", "Escritório", "Loja", "Consultoria", "Academia", "Pousada", "Livraria", "Construtora"];
const PLACE = ["Aurora", "Horizonte", "Ipê", "Jacarandá", "Maré", "Pampa", "Serra Azul", "Sol Nascente", "Vale Verde", "Atlântico"];
const COLORS = ["#7c3aed", "#0891b2", "#16a34a", "#ea580c", "#db2777", "#ca8a04", "#2563eb", "#dc2626", null];
const FOLLOW_UPS = ["em_atendimento", "follow_up", "concluido", "novo_cliente", null, null] as const;
const STAGES = ["update_enterprise", "invite_member", "create_environment", "completed", "completed"] as const;

export const BACK_OFFICE_DEMO = {
  /** Sign-ups of the last 90 days beside the demo accounts. */
  signups: 60,
  companies: 60,
} as const;

/**
 * The back office's demo data: 60 people who signed up over the last 90 days,
 * 60 companies of theirs with members and onboarding at every stage, follow-up
 * statuses, and desktop releases in each state.
 */
export function writeBackOfficeSeed(db: Db, now: Date, staffId: number): void {
  const at = (hoursAgo: number) => formatDate(new Date(now.getTime() - hoursAgo * 3_600_000));
  const insertUser = db.prepare(
    `INSERT INTO users (uuid, name, email, password_hash, phone, phone_verified_at, email_verified_at, color, status, created_at, updated_at)
     VALUES (?, ?, ?, NULL, ?, ?, ?, ?, 'offline', ?, ?)`,
  );
  const people: { id: number; created: number }[] = [];
  for (let i = 0; i < BACK_OFFICE_DEMO.signups; i++) {
    const name = `${FIRST[i % FIRST.length]} ${LAST[(i * 7) % LAST.length]}`;
    // spread over 90 days, a few on the same day, each at least an hour ago
    const hoursAgo = 1 + ((i * 37) % 89) * 24 + (i % 9);
    const created = at(hoursAgo);
    const emailVerified = i % 11 === 5 ? null : created;
    const phoneVerified = i % 13 === 7 ? null : created;
    const id = Number(
      insertUser.run(
        uuidOf("7d8e9f0a", i + 1),
        name,
        `cliente${String(i + 1).padStart(2, "0")}@clientes.vorn.test`,
        i % 5 === 4 ? "" : `+55119${String(81000000 + i * 137).padStart(8, "0")}`,
        phoneVerified,
        emailVerified,
        COLORS[i % COLORS.length],
        created,
        created,
      ).lastInsertRowid,
    );
    people.push({ id, created: hoursAgo });
    const followUp = FOLLOW_UPS[i % FOLLOW_UPS.length];
    if (followUp) db.prepare("INSERT INTO client_follow_ups (user_id, sac_status, updated_by, updated_at) VALUES (?, ?, ?, ?)").run(id, followUp, staffId, at(Math.max(0.5, hoursAgo / 2)));
  }

  const insertCompany = db.prepare(
    `INSERT INTO enterprises (uuid, name, description, photo, color, links, ddi, owner_id, created_at, updated_at)
     VALUES (?, ?, NULL, NULL, ?, NULL, '+55', ?, ?, ?)`,
  );
  const insertMember = db.prepare("INSERT OR IGNORE INTO enterprise_members (enterprise_id, user_id, role, created_at) VALUES (?, ?, ?, ?)");
  const insertOnboarding = db.prepare("INSERT INTO onboardings (enterprise_id, stage, completed_at) VALUES (?, ?, ?)");
  for (let i = 0; i < BACK_OFFICE_DEMO.companies; i++) {
    const owner = people[i]!;
    const madeHoursAgo = Math.max(0.5, owner.created - 0.25);
    const made = at(madeHoursAgo);
    const name = `${TRADE[i % TRADE.length]} ${PLACE[(i * 3) % PLACE.length]}${i >= TRADE.length * PLACE.length ? ` ${i}` : ""}`;
    const companyId = Number(insertCompany.run(uuidOf("6c7d8e9f", i + 1), name, COLORS[(i * 5) % COLORS.length], owner.id, made, made).lastInsertRowid);
    insertMember.run(companyId, owner.id, "owner", made);
    // a few colleagues who signed up earlier join later
    for (let k = 1; k <= i % 4; k++) {
      const colleague = people[(i + k * 11) % people.length]!;
      insertMember.run(companyId, colleague.id, k === 1 ? "manager" : "member", at(Math.max(0.25, Math.min(madeHoursAgo, colleague.created) - k)));
    }
    const stage = STAGES[i % STAGES.length]!;
    insertOnboarding.run(companyId, stage, stage === "completed" ? made : null);
  }

  writeReleases(db, at);
}

/** Installer sizes in bytes by build. */
const TARGET_SIZES: Record<string, number> = {
  "windows-x86_64": 61_865_984,
  "darwin-aarch64": 52_428_800,
  "darwin-x86_64": 55_574_528,
  "linux-x86_64": 71_303_168,
};

const TARGET_FILES: Record<string, (version: string) => string> = {
  "windows-x86_64": (v) => `Vorn_${v}_x64-setup.exe`,
  "darwin-aarch64": (v) => `Vorn_${v}_aarch64.dmg`,
  "darwin-x86_64": (v) => `Vorn_${v}_x64.dmg`,
  "linux-x86_64": (v) => `vorn_${v}_amd64.AppImage`,
};

/** Published 1.0.9, 1.0.10 and 1.0.47; drafts 1.0.20 and 1.0.48 with files, 1.0.49 without; an archived 1.0.8. */
function writeReleases(db: Db, at: (hoursAgo: number) => string): void {
  const insertRelease = db.prepare(
    "INSERT INTO releases (version, status, is_critical, rollout_percent, created_at, published_at) VALUES (?, ?, ?, ?, ?, ?)",
  );
  const insertAsset = db.prepare(
    "INSERT INTO release_assets (release_id, target, kind, installer_url, file_size, downloads_count, created_at) VALUES (?, ?, ?, ?, ?, ?, ?)",
  );
  const releases: [version: string, status: string, critical: number, rollout: number, daysAgo: number, targets: string[], downloads: number][] = [
    ["1.0.8", "archived", 0, 100, 80, ["windows-x86_64"], 212],
    ["1.0.9", "published", 0, 100, 60, ["windows-x86_64", "darwin-aarch64"], 340],
    ["1.0.10", "published", 1, 100, 45, ["windows-x86_64", "darwin-aarch64", "darwin-x86_64"], 518],
    ["1.0.20", "draft", 0, 100, 30, ["windows-x86_64", "darwin-aarch64"], 0],
    ["1.0.47", "published", 0, 50, 12, ["windows-x86_64", "darwin-aarch64", "darwin-x86_64"], 96],
    ["1.0.48", "draft", 0, 100, 3, ["windows-x86_64", "darwin-aarch64", "darwin-x86_64", "linux-x86_64"], 0],
    ["1.0.49", "draft", 0, 100, 1, [], 0],
  ];
  for (const [version, status, critical, rollout, daysAgo, targets, downloads] of releases) {
    const created = at(daysAgo * 24);
    const id = Number(insertRelease.run(version, status, critical, rollout, created, status === "draft" ? null : at(daysAgo * 24 - 2)).lastInsertRowid);
    targets.forEach((target, n) => {
      const file = TARGET_FILES[target]!(version);
      insertAsset.run(id, target, "installer", `https://downloads.vorn.test/releases/${version}/${file}`, TARGET_SIZES[target]!, downloads - n * 17 > 0 ? downloads - n * 17 : 0, created);
      if (target === "windows-x86_64") {
        insertAsset.run(id, target, "signature", `https://downloads.vorn.test/releases/${version}/${file}.sig`, 420, 0, created);
      }
    });
  }
}

function uuidOf(prefix: string, n: number): string {
  return `${prefix}-${String(n).padStart(4, "0")}-4d00-8d00-${String(n).padStart(12, "0")}`;
}
