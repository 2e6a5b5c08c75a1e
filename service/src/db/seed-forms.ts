import { formatDate } from "../dates.js";
import type { Db } from "./database.js";

type People = { owner: number; manager: number; member: number };
type Boards = { product: { uuid: string }; marketing: { uuid: string } };

const formUuid = (n: number) => `8b9c0d1e-${String(n).padStart(4, "0")}-4a00-8a00-${String(n).padStart(12, "0")}`;
const cardUuid = (n: number) => `9c0d1e2f-${String(n).padStart(4, "0")}-4b00-8b00-${String(n).padStart(12, "0")}`;

/** The demo forms: a published one on "Produto" with a custom field, a published older one on "Marketing" and a draft. */
export const FORMS_DEMO = {
  contact: { uuid: formUuid(1), name: "Contato do site", views: 8, submissions: 3 },
  webinar: { uuid: formUuid(2), name: "Inscrição no webinar" },
  survey: { uuid: formUuid(3), name: "Pesquisa de satisfação" },
  customField: "Cliente",
} as const;

/** Visitors of the contact form: name, e-mail, phone, company, days ago. */
const CONTACT_VISITORS: [string, string, string, string, number][] = [
  ["Marina Costa", "marina@aurora.example", "+5511987001001", "Loja Aurora", 16],
  ["Rafael Lima", "rafael@pontual.example", "+5521987001002", "Pontual Logística", 9],
  ["Beatriz Nunes", "bia@nunes.example", "+5531987001003", "Nunes & Filhos", 2],
];

/** Sign-ups for the webinar over several weeks; the oldest fall before the 30-day window. */
const WEBINAR_VISITORS: [string, string, number][] = [
  ["Carlos Menezes", "carlos@menezes.example", 41],
  ["Juliana Prado", "juliana@prado.example", 27],
  ["Felipe Rocha", "felipe@rocha.example", 24],
  ["Ana Beatriz Sá", "anabia@sa.example", 19],
  ["Thiago Moreira", "", 15],
  ["Larissa Campos", "larissa@campos.example", 15],
  ["Gustavo Reis", "gustavo@reis.example", 11],
  ["Patrícia Alves", "patricia@alves.example", 8],
  ["Eduardo Pires", "edu@pires.example", 6],
  ["Camila Duarte", "camila@duarte.example", 3],
  ["Renato Silva", "renato@silva.example", 1],
];

const CONTACT_VIEWS_DAYS_AGO = [20, 16, 12, 9, 7, 4, 2, 1];
const WEBINAR_VIEWS_DAYS_AGO = [28, 27, 26, 25, 24, 22, 20, 19, 18, 17, 15, 15, 14, 13, 11, 10, 9, 8, 8, 7, 6, 5, 4, 3, 3, 2, 1, 1, 0, 0];

/**
 * Written last, so the ids of everything before stay the same; the cards the
 * forms made sit after every other card of their columns.
 */
export function writeFormsSeed(db: Db, now: Date, people: People, enterpriseId: number, boards: Boards): void {
  const ago = (days: number, hour = 14) => {
    const at = new Date(now.getTime() - days * 86_400_000);
    at.setUTCHours(hour, 0, 0, 0);
    // a moment later today than now would lie in the future
    return formatDate(at.getTime() > now.getTime() ? now : at);
  };
  const envId = (uuid: string) => db.prepare("SELECT id FROM environments WHERE uuid = ?").pluck().get(uuid) as number;
  const columnOf = (env: number, name: string) => db.prepare("SELECT id FROM pipelines WHERE environment_id = ? AND name = ?").pluck().get(env, name) as number;
  const product = envId(boards.product.uuid);
  const marketing = envId(boards.marketing.uuid);
  const clientField = db.prepare("SELECT id FROM input_cards WHERE environment_id = ? AND name = ?").pluck().get(product, FORMS_DEMO.customField) as number;

  const insertForm = db.prepare(
    `INSERT INTO forms (uuid, enterprise_id, user_id, name, description, status, stage, environment_id, pipeline_id, queue, distribution_type,
       selected_fields, domain, link, embed_urls, captcha, theme, style, color, created_at, updated_at)
     VALUES (@uuid, @enterprise, @user, @name, @description, @status, @stage, @env, @pipeline, 0, 'none', @fields, @domain, @link, @embeds, 0, 'light', 1, @color, @created, @created)`,
  );
  const form = (row: Record<string, unknown>) => Number(insertForm.run({ enterprise: enterpriseId, user: people.owner, description: "", domain: "", link: "", embeds: "[]", color: null, ...row }).lastInsertRowid);
  const setting = { in_form: true, is_text_area: false, is_hidden: false, default_value: "" };
  const contact = form({
    uuid: FORMS_DEMO.contact.uuid,
    name: FORMS_DEMO.contact.name,
    description: "Conte o que você precisa e o time de produto responde em até um dia útil.",
    status: "published",
    stage: 6,
    env: product,
    pipeline: columnOf(product, "Backlog"),
    fields: JSON.stringify({
      default: { name: setting, email: setting, phone: { ...setting, show_flag: true, country_code: "br" }, information: { ...setting, is_text_area: true } },
      custom: { [clientField]: setting },
      fields_order: ["name", "email", "phone", String(clientField), "information"],
    }),
    domain: "contato.demo.vorn.test",
    link: "https://demo.vorn.test/obrigado",
    embeds: JSON.stringify(["https://demo.vorn.test/contato"]),
    color: "#2563eb",
    created: ago(25, 10),
  });
  db.prepare("INSERT INTO form_inputs (form_id, input_card_id, sort) VALUES (?, ?, 0)").run(contact, clientField);
  // an older form stored its fields as an array of codes
  const webinar = form({
    uuid: FORMS_DEMO.webinar.uuid,
    name: FORMS_DEMO.webinar.name,
    status: "published",
    stage: 6,
    env: marketing,
    pipeline: columnOf(marketing, "Ideias"),
    fields: JSON.stringify(["NOME", "E-MAIL", "CELULAR"]),
    color: "#db2777",
    created: ago(45, 9),
  });
  form({
    uuid: FORMS_DEMO.survey.uuid,
    name: FORMS_DEMO.survey.name,
    status: "draft",
    stage: 3,
    env: product,
    pipeline: columnOf(product, "Revisão"),
    fields: JSON.stringify({ default: { name: setting, email: setting }, custom: {}, fields_order: ["name", "email"] }),
    created: ago(5, 11),
  });

  const view = db.prepare("INSERT INTO form_views (form_id, viewed_at) VALUES (?, ?)");
  CONTACT_VIEWS_DAYS_AGO.forEach((days, i) => view.run(contact, ago(days, 9 + (i % 8))));
  WEBINAR_VIEWS_DAYS_AGO.forEach((days, i) => view.run(webinar, ago(days, 8 + (i % 10))));

  let n = 0;
  const insertCard = db.prepare(
    `INSERT INTO cards (uuid, enterprise_id, user_id, title, description, email, phone, status_changed_at, created_at, updated_at)
     VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)`,
  );
  const insertPivot = db.prepare(
    `INSERT INTO card_pivots (card_id, pipeline_id, environment_id, sort_card, default_environment)
     VALUES (?, ?, ?, (SELECT COALESCE(MAX(sort_card) + 1, 0) FROM card_pivots WHERE pipeline_id = ?), 1)`,
  );
  const submit = (formId: number, env: number, column: number, name: string, email: string, phone: string, message: string, at: string) => {
    n += 1;
    const card = Number(insertCard.run(cardUuid(n), enterpriseId, people.owner, name, message, email, phone, at, at, at).lastInsertRowid);
    insertPivot.run(card, column, env, column);
    db.prepare("INSERT INTO form_submissions (form_id, card_id) VALUES (?, ?)").run(formId, card);
    return card;
  };
  const value = db.prepare(
    `INSERT INTO content_inputs (card_id, input_card_id, content, read_only, created_at, updated_at) VALUES (?, ?, ?, 0, ?, ?)`,
  );
  const backlog = columnOf(product, "Backlog");
  CONTACT_VISITORS.forEach(([name, email, phone, company, days], i) => {
    const at = ago(days, 10 + i);
    const card = submit(contact, product, backlog, name, email, phone, `Mensagem enviada pelo formulário "${FORMS_DEMO.contact.name}".`, at);
    value.run(card, clientField, company, at, at);
  });
  const ideas = columnOf(marketing, "Ideias");
  WEBINAR_VISITORS.forEach(([name, email, days], i) => submit(webinar, marketing, ideas, name, email, "", `Inscrição recebida pelo formulário "${FORMS_DEMO.webinar.name}".`, ago(days, 9 + (i % 9))));
}
