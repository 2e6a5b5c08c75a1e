import { writeBackOfficeSeed } from "./seed-back-office.js";
import { writeCustomFieldsSeed } from "./seed-custom-fields.js";
import { hashPassword } from "../crypto.js";
import { addSeconds, formatDate } from "../dates.js";
import type { Db } from "./database.js";
import { writeFormsSeed } from "./seed-forms.js";
import { currentSeq, setSeqFloor } from "../models/changes.js";
import { FRAME_DEMO, writeFrameSeed } from "./seed-frame.js";
import { writeEmailPreferencesSeed } from "./seed-email-preferences.js";
import { writeChatSeed } from "./seed-chats.js";
import { writeNotificationSeed } from "./seed-notifications.js";
import { writeWhatsappSeed } from "./seed-whatsapp.js";
import { writeDescriptionSeed } from "./seed-descriptions.js";
import { writeNotesSeed } from "./seed-notes.js";
import { LABELS_DEMO, writeLabelsSeed } from "./seed-labels.js";
import { writeTemplateSeed } from "./seed-templates.js";
import { RECURRENCE_DEMO, writeRecurrenceSeed } from "./seed-recurrence.js";
import { writeMyTasksSeed } from "./seed-my-tasks.js";
import { writeCommentsSeed } from "./seed-comments.js";
import { writeSpreadsheetSeed } from "./seed-spreadsheets.js";
import { writeTrashSeed } from "./seed-trash.js";
import { CONNECTIONS_DEMO, writeConnectionsSeed } from "./seed-connections.js";

/** The documented demo data (README): loopback use only. */
export const DEMO = {
  password: "Demo1234",
  enterprise: { uuid: "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b", name: "Demo" },
  users: {
    owner: { email: "owner@demo.vorn.test", name: "Olívia Dono", uuid: "1a2b3c4d-0001-4a00-8a00-000000000001" },
    manager: { email: "manager@demo.vorn.test", name: "Marcos Gerente", uuid: "1a2b3c4d-0002-4a00-8a00-000000000002" },
    member: { email: "member@demo.vorn.test", name: "Mariana Membro", uuid: "1a2b3c4d-0003-4a00-8a00-000000000003" },
    /** Asked for the deletion of the account five days ago; still recoverable. */
    deleting: { email: "deleting@demo.vorn.test", name: "Diego Saindo", uuid: "1a2b3c4d-0004-4a00-8a00-000000000004" },
    /** Signed up but never confirmed the e-mail; belongs to no company. */
    unverified: { email: "unverified@demo.vorn.test", name: "Ulisses Novo", uuid: "1a2b3c4d-0005-4a00-8a00-000000000005" },
  },
  /** Pending invitation into "Demo" for an address without an account. */
  invitation: { uuid: "5e6f7a8b-9c0d-4e1f-a2b3-c4d5e6f7a8b9", email: "invited@demo.vorn.test", role: "member" },
  /** The manager invited the member into "Demo Filial": waiting on the member's company list. */
  memberInvitation: { uuid: "5e6f7a8b-9c0d-4e1f-a2b3-c4d5e6f7a8c0", role: "member" },
  environments: {
    product: { uuid: "2b3c4d5e-0001-4b00-9b00-000000000001", name: "Produto" },
    marketing: { uuid: "2b3c4d5e-0002-4b00-9b00-000000000002", name: "Marketing" },
    /** Private: the owner, and the member who may only look; the manager does not see it. */
    finance: { uuid: "2b3c4d5e-0003-4b00-9b00-000000000003", name: "Financeiro" },
  },
  /** An identity known to the stand-in Google sign-in that has no account yet. */
  googleIdentity: { subject: "google-demo-0001", email: "google.user@demo.vorn.test", name: "Gabriela Google" },
  ...FRAME_DEMO,
  ...LABELS_DEMO,
  ...RECURRENCE_DEMO,
  ...CONNECTIONS_DEMO,
} as const;

let passwordHash: Promise<string> | undefined;
const demoPasswordHash = () => (passwordHash ??= hashPassword(DEMO.password));

/** Tables emptied by a reset to the seed, children first. */
const DATA_TABLES = [
  "release_assets",
  "releases",
  "staff_audit_log",
  "client_follow_ups",
  "staff_tokens",
  "wp_messages",
  "wp_conversations",
  "wp_contacts",
  "wp_numbers",
  "environment_models",
  "environment_model_categories",
  "presence_connections",
  "notification_preferences",
  "email_notification_preferences",
  "notifications",
  "editor_files",
  "annexes",
  "upload_parts",
  "uploads",
  "chat_list_styles",
  "chat_reactions",
  "chat_message_mentions",
  "chat_medias",
  "chat_messages",
  "chat_members",
  "chats",
  "enterprise_connection_users",
  "enterprise_connections",
  "enterprise_connection_invites",
  "idempotency_keys",
  "card_recurrences",
  "card_models",
  "spreadsheet_jobs",
  "spreadsheet_uploads",
  "form_inputs",
  "form_submissions",
  "form_views",
  "form_responsibles",
  "forms",
  "bulk_actions",
  "show_input_tasks",
  "input_files",
  "content_inputs",
  "option_selects",
  "input_cards",
  "label_card_actives",
  "label_cards",
  "card_responsables",
  "card_pivots",
  "cards",
  "pipelines",
  "environment_field_visibility",
  "environment_members",
  "invitation_environments",
  "leads",
  "former_members",
  "environments",
  "files",
  "onboardings",
  "enterprise_preferences",
  "invitations",
  "enterprise_restore_tokens",
  "enterprise_members",
  "enterprises",
  "one_time_codes",
  "oauth_codes",
  "idp_identities",
  "auth_tokens",
  "user_sessions",
  "users",
  "change_log",
];

export function isEmpty(db: Db): boolean {
  return (db.prepare("SELECT COUNT(*) FROM users").pluck().get() as number) === 0;
}

/**
 * Empties every data table and writes the demo data again. The change log
 * keeps counting (AUTOINCREMENT) and its floor moves up, so a client's old
 * sync cursor asks for a full reload instead of missing changes.
 */
export async function resetToSeed(db: Db, now: Date): Promise<void> {
  const hash = await demoPasswordHash();
  db.transaction(() => {
    for (const table of DATA_TABLES) db.prepare(`DELETE FROM ${table}`).run();
    setSeqFloor(db, currentSeq(db));
    writeSeed(db, now, hash);
  })();
}

export async function seedDemo(db: Db, now: Date): Promise<void> {
  const hash = await demoPasswordHash();
  db.transaction(() => writeSeed(db, now, hash))();
}

const PRODUCT_COLUMNS = [
  { name: "Backlog", color: "#2563eb" },
  { name: "Em progresso", color: "#65a30d" },
  { name: "Revisão", color: "#d97706" },
  { name: "Concluído", color: "#e11d48" },
];
const MARKETING_COLUMNS = [
  { name: "Ideias", color: "#9333ea" },
  { name: "Produção", color: "#0891b2" },
  { name: "Publicado", color: "#16a34a" },
];
const PRODUCT_CARDS: [column: number, title: string, priority: string | null][] = [
  [0, "Mapear jornada de cadastro", "Alta"],
  [0, "Pesquisa com clientes do plano anual", null],
  [0, "Definir métricas do trimestre", "Média"],
  [0, "Revisar textos da tela de login", "Baixa"],
  [0, "Planejar migração de banco", "Alta"],
  [0, "Checklist de acessibilidade", null],
  [1, "Sprint Q2 — landing page", "Alta"],
  [1, "Integração com calendário", "Média"],
  [1, "Notificações na área de trabalho", "Média"],
  [1, "Exportar quadro em planilha", null],
  [2, "Revisar proposta cliente A", "Alta"],
  [2, "Novo fluxo de convites", "Média"],
  [2, "Tema escuro nas configurações", "Baixa"],
  [3, "Login com Google", null],
  [3, "Onboarding em seis passos", null],
  [3, "Corrigir ordenação das colunas", "Baixa"],
  [3, "Atualização automática do aplicativo", null],
];
const MARKETING_CARDS: [column: number, title: string, priority: string | null][] = [
  [0, "Campanha de lançamento", "Alta"],
  [0, "Série de vídeos curtos", null],
  [0, "Parceria com comunidade local", "Média"],
  [0, "Newsletter mensal", "Baixa"],
  [1, "Post sobre produtividade", "Média"],
  [1, "Estudo de caso: agência B", "Alta"],
  [1, "Roteiro do webinar", null],
  [1, "Ilustrações do site", "Baixa"],
  [2, "Página de preços", null],
  [2, "Anúncio do modo offline", "Média"],
  [2, "Guia de boas-vindas", null],
];

const FINANCE_COLUMNS = [
  { name: "A pagar", color: "#dc2626" },
  { name: "Em aprovação", color: "#ca8a04" },
  { name: "Pago", color: "#16a34a" },
];
const FINANCE_CARDS: [column: number, title: string, priority: string | null][] = [
  [0, "Fatura do servidor de março", "Alta"],
  [0, "Renovar licenças de design", "Média"],
  [1, "Reembolso da viagem a Curitiba", null],
  [1, "Orçamento do evento de junho", "Urgente"],
  [2, "Imposto trimestral", null],
];

/**
 * More tasks for the busiest columns, written after every board so the
 * numbering (and the uuids) of the cards above stays the same. Backlog and
 * Ideias then hold more than one page (8 cards) of the board.
 */
const MORE_CARDS: Record<string, [column: number, title: string, priority: string | null][]> = {
  [DEMO.environments.product.uuid]: [
    [0, "Documentar a API de integrações", "Média"],
    [0, "Trocar ícones do menu lateral", "Baixa"],
    [0, "Atalhos de teclado no quadro", null],
    [0, "Filtro por responsável na lista", "Alta"],
    [0, "Importar tarefas de planilha", "Média"],
    [0, "Modo de apresentação do quadro", null],
    [0, "Relatório semanal por e-mail", "Baixa"],
    [1, "Busca global com prévia", "Alta"],
    [1, "Arrastar colunas no quadro", "Média"],
    [1, "Cache local do quadro", "Urgente"],
    [1, "Anexos maiores que 50 MB", null],
    [1, "Permissões por ambiente", "Alta"],
    [2, "Etiquetas coloridas", "Média"],
    [2, "Prazo com horário", null],
  ],
  [DEMO.environments.marketing.uuid]: [
    [0, "Podcast com clientes", null],
    [0, "Kit de imprensa", "Média"],
    [0, "Calendário editorial do semestre", "Alta"],
    [0, "Concurso nas redes sociais", "Baixa"],
    [0, "Depoimentos em vídeo", null],
    [0, "E-book de boas práticas", "Média"],
    [1, "Campanha de indicação", "Alta"],
    [1, "Banner da feira de tecnologia", null],
  ],
};

/** Subtasks and checklist items of the first task of each board: [title, done]. */
const SUBTASKS: [string, boolean][] = [
  ["Levantar requisitos", true],
  ["Desenhar as telas", false],
  ["Validar com o time", false],
];
const CHECKLIST: [string, boolean][] = [
  ["Revisar textos", true],
  ["Conferir acessibilidade", false],
  ["Avisar o suporte", false],
];

function writeSeed(db: Db, now: Date, hash: string): void {
  const at = (days: number) => formatDate(addSeconds(now, days * 86400));
  const stamp = formatDate(now);
  const insertUser = db.prepare(
    `INSERT INTO users (uuid, name, email, password_hash, phone, phone_verified_at, email_verified_at, color, status,
       current_enterprise_id, last_enterprise_id, deleted_at, created_at, updated_at)
     VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'offline', NULL, NULL, ?, ?, ?)`,
  );
  const userIds: Record<keyof typeof DEMO.users, number> = { owner: 0, manager: 0, member: 0, deleting: 0, unverified: 0 };
  const people: [keyof typeof DEMO.users, string, boolean, string | null, string][] = [
    ["owner", "+5511990000001", true, null, "#7c3aed"],
    ["manager", "+5511990000002", true, null, "#0891b2"],
    ["member", "+5511990000003", true, null, "#16a34a"],
    ["deleting", "+5511990000004", true, at(-5), "#ea580c"],
    ["unverified", "+5511990000005", false, null, "#db2777"],
  ];
  for (const [key, phone, verified, deletedAt, color] of people) {
    const u = DEMO.users[key];
    const info = insertUser.run(u.uuid, u.name, u.email, hash, phone, verified ? at(-60) : null, verified ? at(-60) : null, color, deletedAt, at(-90), at(-90));
    userIds[key] = Number(info.lastInsertRowid);
  }

  const enterpriseId = Number(
    db
      .prepare(
        `INSERT INTO enterprises (uuid, name, description, photo, color, links, ddi, owner_id, created_at, updated_at)
         VALUES (?, ?, 'Empresa de demonstração', NULL, '#5a1880', 'https://demo.vorn.test', '+55', ?, ?, ?)`,
      )
      .run(DEMO.enterprise.uuid, DEMO.enterprise.name, userIds.owner, at(-90), at(-90)).lastInsertRowid,
  );
  db.prepare(
    `INSERT INTO onboardings (enterprise_id, stage, update_enterprise, invite_member, create_environment, completed_at)
     VALUES (?, 'completed', 'completed', 'completed', 'completed', ?)`,
  ).run(enterpriseId, at(-89));
  const addMember = db.prepare("INSERT INTO enterprise_members (enterprise_id, user_id, role, created_at) VALUES (?, ?, ?, ?)");
  addMember.run(enterpriseId, userIds.owner, "owner", at(-90));
  addMember.run(enterpriseId, userIds.manager, "manager", at(-80));
  addMember.run(enterpriseId, userIds.member, "member", at(-70));
  addMember.run(enterpriseId, userIds.deleting, "member", at(-60));
  db.prepare("UPDATE users SET current_enterprise_id = ?, last_enterprise_id = ? WHERE id IN (?, ?, ?, ?)").run(
    enterpriseId,
    enterpriseId,
    userIds.owner,
    userIds.manager,
    userIds.member,
    userIds.deleting,
  );

  db.prepare(
    `INSERT INTO invitations (uuid, enterprise_id, email, role, invited_by, status, expires_at, created_at)
     VALUES (?, ?, ?, ?, ?, 'pending', ?, ?)`,
  ).run(DEMO.invitation.uuid, enterpriseId, DEMO.invitation.email, DEMO.invitation.role, userIds.owner, at(30), stamp);

  // Leads the member answers for: leaving the company asks to hand them over first.
  const insertLead = db.prepare("INSERT INTO leads (enterprise_id, name, phone, responsible_user_id, created_at) VALUES (?, ?, ?, ?, ?)");
  insertLead.run(enterpriseId, "Clínica Sorriso", "+5511987650001", userIds.member, at(-20));
  insertLead.run(enterpriseId, "Padaria Trigo Bom", "+5511987650002", userIds.member, at(-12));
  insertLead.run(enterpriseId, "Studio Pilates Leve", "+5521987650003", userIds.owner, at(-5));

  db.prepare("INSERT INTO idp_identities (subject, email, name) VALUES (?, ?, ?)").run(
    DEMO.googleIdentity.subject,
    DEMO.googleIdentity.email,
    DEMO.googleIdentity.name,
  );

  type Board = {
    env: { uuid: string; name: string };
    photo: string;
    color: string;
    columns: { name: string; color: string }[];
    cards: [number, string, string | null][];
    members: [keyof typeof DEMO.users, string][];
    permission: "public" | "private";
  };
  const team: [keyof typeof DEMO.users, string][] = [
    ["owner", "owner"],
    ["manager", "complete_access"],
    ["member", "edit"],
  ];
  const boards: Board[] = [
    { env: DEMO.environments.product, photo: "🚀", color: "#2563eb", columns: PRODUCT_COLUMNS, cards: PRODUCT_CARDS, members: team, permission: "public" },
    { env: DEMO.environments.marketing, photo: "📣", color: "#db2777", columns: MARKETING_COLUMNS, cards: MARKETING_CARDS, members: team, permission: "public" },
    {
      env: DEMO.environments.finance,
      photo: "💰",
      color: "#16a34a",
      columns: FINANCE_COLUMNS,
      cards: FINANCE_CARDS,
      members: [
        ["owner", "owner"],
        ["member", "view"],
      ],
      permission: "private",
    },
  ];
  const insertEnv = db.prepare(
    `INSERT INTO environments (uuid, enterprise_id, name, photo, color, permission, user_id, sort, created_at, updated_at)
     VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)`,
  );
  const insertEnvMember = db.prepare(
    "INSERT INTO environment_members (environment_id, user_id, role_environment) VALUES (?, ?, ?)",
  );
  const insertPipeline = db.prepare(
    `INSERT INTO pipelines (uuid, environment_id, name, color, photo, hide, sort, created_at, updated_at)
     VALUES (?, ?, ?, ?, NULL, 0, ?, ?, ?)`,
  );
  const insertCard = db.prepare(
    `INSERT INTO cards (uuid, enterprise_id, user_id, title, description, priority, due_date, date, date_conclusion, progress,
       status_changed_at, parent_card_id, checklist, sort, created_at, updated_at)
     VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)`,
  );
  const insertResponsable = db.prepare("INSERT INTO card_responsables (card_id, user_id) VALUES (?, ?)");
  const insertPivot = db.prepare(
    "INSERT INTO card_pivots (card_id, pipeline_id, environment_id, sort_card, default_environment) VALUES (?, ?, ?, ?, 1)",
  );
  const authors = [userIds.owner, userIds.manager, userIds.member];
  let cardNumber = 0;
  const later: (() => void)[] = [];
  boards.forEach((board, boardIndex) => {
    const envId = Number(
      insertEnv.run(board.env.uuid, enterpriseId, board.env.name, board.photo, board.color, board.permission, userIds.owner, boardIndex, at(-85), at(-85))
        .lastInsertRowid,
    );
    for (const [who, role] of board.members) insertEnvMember.run(envId, userIds[who], role);
    const columnIds = board.columns.map((c, i) =>
      Number(
        insertPipeline.run(seedUuid("5e6f7a8b", boardIndex * 10 + i + 1), envId, c.name, c.color, i, at(-85), at(-85))
          .lastInsertRowid,
      ),
    );
    const lastColumn = board.columns.length - 1;
    let boardCardNumber = 0;
    const sortInColumn = new Map<number, number>();
    const card = (title: string, priority: string | null, due: string | null, done: boolean, inProgress: boolean, parent: number | null, checklist: number, sort: number) => {
      cardNumber += 1;
      boardCardNumber += 1;
      // each board's cards made over the past two months in seed order, and every one
      // well before its completion or start two or three days ago
      const hoursAgo = boardCardNumber <= 33 ? 60 * 24 - boardCardNumber * 40 : 120 - (boardCardNumber - 33) / 4;
      const created = formatDate(addSeconds(now, -hoursAgo * 3600));
      const author = authors[cardNumber % authors.length]!;
      const id = Number(
        insertCard.run(
          seedUuid("3c4d5e6f", cardNumber),
          enterpriseId,
          author,
          title,
          parent ? "" : `${title}: detalhes e próximos passos combinados com o time.`,
          priority,
          due,
          due?.slice(0, 10) ?? null,
          done ? at(-2) : null,
          inProgress ? at(-3) : null,
          created,
          parent,
          checklist,
          sort,
          created,
          created,
        ).lastInsertRowid,
      );
      insertResponsable.run(id, author);
      if (cardNumber % 4 === 0) insertResponsable.run(id, authors[(cardNumber + 1) % authors.length]!);
      return id;
    };
    board.cards.forEach(([column, title, priority], index) => {
      const done = column === lastColumn;
      const due = (cardNumber + 1) % 3 === 0 ? at(((cardNumber + 1) % 10) - 2) : null;
      const cardId = card(title, priority, due, done, !done && column > 0, null, 0, 0);
      const sort = sortInColumn.get(column) ?? 0;
      sortInColumn.set(column, sort + 1);
      insertPivot.run(cardId, columnIds[column], envId, sort);
      if (index !== 0) return;
      SUBTASKS.forEach(([sub, subDone], i) => card(sub, i === 1 ? "Alta" : null, at(i + 3), subDone, false, cardId, 0, i));
      CHECKLIST.forEach(([item, itemDone], i) => card(item, null, null, itemDone, false, cardId, 1, i));
    });
    later.push(() => {
      for (const [column, title, priority] of MORE_CARDS[board.env.uuid] ?? []) {
        const done = column === lastColumn;
        const due = (cardNumber + 1) % 3 === 0 ? at(((cardNumber + 1) % 10) - 2) : null;
        const cardId = card(title, priority, due, done, !done && column > 0, null, 0, 0);
        const sort = sortInColumn.get(column) ?? 0;
        sortInColumn.set(column, sort + 1);
        insertPivot.run(cardId, columnIds[column], envId, sort);
      }
    });
  });
  for (const write of later) write();
  // A folder holding the finance board, and a favourite of each demo account.
  const folderId = Number(
    db
      .prepare("INSERT INTO folders (enterprise_id, user_id, name, emoji, created_at, updated_at) VALUES (?, ?, 'Administrativo', '🗂️', ?, ?)")
      .run(enterpriseId, userIds.owner, at(-80), at(-80)).lastInsertRowid,
  );
  db.prepare("UPDATE environments SET folder_id = ? WHERE uuid = ?").run(folderId, DEMO.environments.finance.uuid);
  db.prepare("INSERT INTO folders (enterprise_id, user_id, name, emoji, parent_id, created_at, updated_at) VALUES (?, ?, 'Contratos', '', ?, ?, ?)").run(
    enterpriseId,
    userIds.owner,
    folderId,
    at(-79),
    at(-79),
  );
  const favorite = db.prepare("INSERT INTO environment_favorites (environment_id, user_id, created_at) SELECT id, ?, ? FROM environments WHERE uuid = ?");
  favorite.run(userIds.owner, at(-80), DEMO.environments.product.uuid);
  favorite.run(userIds.manager, at(-80), DEMO.environments.marketing.uuid);
  favorite.run(userIds.member, at(-80), DEMO.environments.product.uuid);
  writeFrameSeed(db, now, userIds, enterpriseId);
  writeEmailPreferencesSeed(db, at(-20), userIds.manager, enterpriseId);
  writeLabelsSeed(db, at(-30), enterpriseId, userIds);
  writeCustomFieldsSeed(db, at(-30), DEMO.environments.product.uuid, DEMO.environments.marketing.uuid);
  db.prepare(
    `INSERT INTO invitations (uuid, enterprise_id, email, role, invited_by, status, expires_at, created_at)
     SELECT ?, id, ?, ?, ?, 'pending', ?, ? FROM enterprises WHERE uuid = ?`,
  ).run(DEMO.memberInvitation.uuid, DEMO.users.member.email, DEMO.memberInvitation.role, userIds.manager, at(30), at(-2), FRAME_DEMO.branch.uuid);
  writeDescriptionSeed(db, userIds.owner);
  writeTemplateSeed(db, at(-20), enterpriseId, userIds);
  writeRecurrenceSeed(db, now, enterpriseId, userIds, DEMO.environments.product.uuid);
  writeMyTasksSeed(db, now, enterpriseId, userIds, DEMO.environments.marketing.uuid);
  const chatBoards = db
    .prepare("SELECT id, name, user_id FROM environments WHERE enterprise_id = ? AND permission = 'public' ORDER BY sort, id")
    .all(enterpriseId) as { id: number; name: string; user_id: number }[];
  writeChatSeed(db, now, userIds, enterpriseId, chatBoards.map((b) => ({ id: b.id, name: b.name, ownerId: b.user_id })));
  writeNotificationSeed(db, now, userIds, enterpriseId);
  writeWhatsappSeed(db, now, userIds, enterpriseId, DEMO.environments.product.uuid, DEMO.environments.marketing.uuid);
  writeNotesSeed(db, now, userIds, enterpriseId);
  writeCommentsSeed(db, now, userIds, DEMO.environments.product.uuid);
  writeTrashSeed(db, now, userIds, enterpriseId, DEMO.environments);
  writeBackOfficeSeed(db, now, userIds.owner);
  writeConnectionsSeed(db, now, hash, { enterpriseId, owner: userIds.owner, manager: userIds.manager });
  writeFormsSeed(db, now, userIds, enterpriseId, DEMO.environments);
  writeSpreadsheetSeed(db, now, userIds, enterpriseId, DEMO.environments.product.uuid);
}

/** Stable v4-shaped uuids for seeded rows, so links into the demo stay valid after a reset. */
function seedUuid(prefix: string, n: number): string {
  return `${prefix}-${String(n).padStart(4, "0")}-4c00-8c00-${String(n).padStart(12, "0")}`;
}
