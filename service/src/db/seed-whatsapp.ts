import type { Db } from "./database.js";
import { insertContact, insertConversation, insertMessage, insertNumber, insertStandardMessage, setContactReaction } from "../models/whatsapp.js";
import { insertWpScheduled } from "../models/whatsapp-scheduled.js";
import { saveAutomation } from "../models/whatsapp-settings.js";

type People = { owner: number; manager: number; member: number };

/** Leads talking to the company on WhatsApp: the first environment's number and a few conversations tied to its cards. */
export function writeWhatsappSeed(db: Db, now: Date, people: People, enterpriseId: number, environmentUuid: string, memberOnlyUuid?: string): void {
  const environment = db.prepare("SELECT id FROM environments WHERE uuid = ?").get(environmentUuid) as { id: number } | undefined;
  if (!environment) return;
  const cards = db
    .prepare(
      `SELECT c.id FROM cards c JOIN card_pivots p ON p.card_id = c.id
        WHERE p.environment_id = ? AND c.parent_card_id IS NULL AND c.checklist = 0 AND c.deleted_at IS NULL ORDER BY c.id LIMIT 3`,
    )
    .pluck()
    .all(environment.id) as number[];
  const minutesAgo = (minutes: number) => new Date(now.getTime() - minutes * 60_000).toISOString();
  const numberId = insertNumber(
    db,
    {
      enterprise_id: enterpriseId,
      environment_id: environment.id,
      name: "Atendimento",
      phone_number: "+55 11 98765-4321",
      status: "connected",
      provider: "waha",
      send_attendant_name: 0,
      default_pipeline_id: null,
    },
    minutesAgo(60 * 24 * 30),
  );
  const leads: Array<{ name: string; phone: string; withoutCard?: true; talk: Array<[boolean, string, string, number]> }> = [
    {
      name: "Carla Mendes",
      phone: "5511912345678",
      talk: [
        [false, "Olá! Vi o anúncio de vocês e queria saber mais sobre o plano anual.", "read", 180],
        [true, "Oi, Carla! Claro, o plano anual tem 20% de desconto. Posso te enviar a proposta?", "read", 175],
        [false, "Pode sim, por favor.", "read", 170],
        [false, "E vocês fazem implantação?", "delivered", 12],
      ],
    },
    {
      name: "Rafael Costa",
      phone: "5521998877665",
      talk: [
        [false, "Bom dia, meu pedido ainda não chegou.", "read", 600],
        [true, "Bom dia, Rafael! Vou verificar com a transportadora e te retorno.", "delivered", 590],
      ],
    },
    {
      name: "Juliana Prado",
      phone: "5531987654321",
      talk: [[false, "Vocês atendem em Belo Horizonte?", "delivered", 45]],
    },
    // A contact whose card nobody made yet: the inbox offers "Criar card" for it.
    {
      name: "Marcos Vieira",
      phone: "5511976543210",
      withoutCard: true,
      talk: [
        [false, "Boa tarde! Vocês fazem orçamento para empresas com 50 pessoas?", "read", 60 * 26],
        [true, "Boa tarde, Marcos! Fazemos sim. Qual o segmento da sua empresa?", "read", 60 * 26 - 10],
        [false, "Somos uma rede de clínicas.", "delivered", 60 * 25],
      ],
    },
  ];
  let tied = 0;
  leads.forEach((lead, index) => {
    const cardId = lead.withoutCard ? null : (cards[tied++] ?? null);
    const contactId = insertContact(db, numberId, lead.name, lead.phone, cardId, minutesAgo(60 * 24 * (10 - index)));
    const conversationId = insertConversation(db, contactId);
    if (index === 1) writeRichThread(db, now, people, contactId, conversationId);
    for (const [fromMe, content, status, ago] of lead.talk) {
      insertMessage(db, { conversationId, fromMe, content, status, createdAt: minutesAgo(ago), senderUserId: fromMe ? people.member : null });
    }
    // Only what came after the agent's last answer is still unread.
    const unread = lead.talk.length - 1 - lead.talk.map(([fromMe]) => fromMe).lastIndexOf(true);
    db.prepare("UPDATE wp_conversations SET unread_count = ? WHERE id = ?").run(unread, conversationId);
  });
  writeTemplates(db, numberId, minutesAgo(60 * 24 * 7));
  writeAutomations(db, numberId, minutesAgo(60 * 24 * 7));
  if (memberOnlyUuid) writeMemberOnlyLeads(db, now, people, enterpriseId, memberOnlyUuid);
}

/**
 * A second number on an environment open to its members only: a member sees
 * the lead whose card names her responsible, not the other one.
 */
function writeMemberOnlyLeads(db: Db, now: Date, people: People, enterpriseId: number, environmentUuid: string): void {
  const environment = db.prepare("SELECT id FROM environments WHERE uuid = ?").get(environmentUuid) as { id: number } | undefined;
  if (!environment) return;
  db.prepare("UPDATE environments SET only_member = 1, wp_distribution_type = 'round_robin' WHERE id = ?").run(environment.id);
  const cards = db
    .prepare(
      `SELECT c.id, EXISTS (SELECT 1 FROM card_responsables r WHERE r.card_id = c.id AND r.user_id = ?) AS mine
         FROM cards c JOIN card_pivots p ON p.card_id = c.id
        WHERE p.environment_id = ? AND c.parent_card_id IS NULL AND c.checklist = 0 AND c.deleted_at IS NULL ORDER BY c.id`,
    )
    .all(people.member, environment.id) as Array<{ id: number; mine: number }>;
  const mine = cards.find((card) => card.mine === 1) ?? cards[0];
  const others = cards.find((card) => card.mine === 0 && card.id !== mine?.id);
  if (!mine || !others) return;
  db.prepare("INSERT OR IGNORE INTO card_responsables (card_id, user_id, role) VALUES (?, ?, NULL)").run(mine.id, people.member);
  db.prepare("INSERT OR IGNORE INTO card_responsables (card_id, user_id, role) VALUES (?, ?, NULL)").run(others.id, people.owner);
  const minutesAgo = (minutes: number) => new Date(now.getTime() - minutes * 60_000).toISOString();
  const numberId = insertNumber(
    db,
    {
      enterprise_id: enterpriseId,
      environment_id: environment.id,
      name: "Campanhas",
      phone_number: "5511955554444",
      status: "connected",
      provider: "waha",
      send_attendant_name: 1,
      default_pipeline_id: null,
    },
    minutesAgo(60 * 24 * 20),
  );
  const leads: Array<[string, string, number, string]> = [
    ["Bruno Lima", "5541991112222", mine.id, "Quero participar da campanha de dezembro."],
    ["Fernanda Rocha", "5551993334444", others.id, "Qual o prazo para enviar o material?"],
  ];
  leads.forEach(([name, phone, cardId, text], index) => {
    const contactId = insertContact(db, numberId, name, phone, cardId, minutesAgo(60 * 24 * (5 - index)));
    const conversationId = insertConversation(db, contactId);
    insertMessage(db, { conversationId, fromMe: false, content: text, status: "delivered", createdAt: minutesAgo(90 - index * 30) });
  });
}

/** The files of the demo conversations; their bytes are written by the media seeder. */
export const DEMO_WP_MEDIA = {
  picture: "fachada-loja.png",
  proposal: "comprovante-pedido.pdf",
  voice: "audio-cliente.wav",
} as const;

/**
 * Rafael's thread shows what a real lead looks like: an older, closed
 * conversation, pictures, a document, a voice note, a reaction, an edited
 * answer, a message that failed to go and one waiting to be sent.
 */
function writeRichThread(db: Db, now: Date, people: People, contactId: string, current: number): void {
  const minutesAgo = (minutes: number) => new Date(now.getTime() - minutes * 60_000).toISOString();
  const earlier = insertConversation(db, contactId, "resolved");
  db.prepare("UPDATE wp_conversations SET is_current = 0, resolved_at = ? WHERE id = ?").run(minutesAgo(60 * 24 * 6), earlier);
  const old: Array<[boolean, string, number]> = [
    [false, "Oi, vocês emitem nota fiscal?", 60 * 24 * 6 + 30],
    [true, "Emitimos sim, Rafael! Para qualquer pedido.", 60 * 24 * 6 + 25],
    [false, "Perfeito, obrigada!", 60 * 24 * 6 + 20],
  ];
  for (const [fromMe, content, ago] of old) {
    insertMessage(db, { conversationId: earlier, fromMe, content, status: "read", createdAt: minutesAgo(ago), senderUserId: fromMe ? people.member : null });
  }
  const at = (ago: number) => minutesAgo(ago);
  const media = (fromMe: boolean, type: string, content: string, fileName: string, ago: number, status = "read") =>
    insertMessage(db, { conversationId: current, fromMe, type, content, status, createdAt: at(ago), senderUserId: fromMe ? people.member : null, fileName });
  media(true, "document", "Segue o comprovante do pedido", DEMO_WP_MEDIA.proposal, 599);
  const photo = media(false, "image", "Essa é a foto da caixa que chegou da última vez", DEMO_WP_MEDIA.picture, 598);
  setContactReaction(db, photo.id, "❤️");
  media(false, "audio", "", DEMO_WP_MEDIA.voice, 597);
  const edited = insertMessage(db, { conversationId: current, fromMe: true, content: "O prazo de entrega é de *até 5 dias úteis* depois da confirmação.", status: "delivered", createdAt: at(596), senderUserId: people.member });
  db.prepare("UPDATE wp_messages SET edited_at = ? WHERE id = ?").run(at(595), edited.id);
  const failed = insertMessage(db, { conversationId: current, fromMe: true, content: "Pode me confirmar o número do pedido?", status: "failed", createdAt: at(594), senderUserId: people.member });
  db.prepare("UPDATE wp_messages SET error_code = 'timeout', error_message = 'O WhatsApp não respondeu a tempo.' WHERE id = ?").run(failed.id);
  insertWpScheduled(db, {
    conversationId: current,
    userId: people.member,
    type: "text",
    content: "Bom dia, Rafael! O pedido já saiu para entrega?",
    mediaPath: null,
    fileName: null,
    scheduledAt: new Date(now.getTime() + 24 * 3600_000).toISOString(),
    createdAt: at(5),
  });
}

function writeTemplates(db: Db, numberId: number, at: string): void {
  insertStandardMessage(db, numberId, "Boas-vindas", "Olá! Obrigado por falar com a gente. Como posso ajudar?", [], at);
  insertStandardMessage(db, numberId, "Horário de atendimento", "Atendemos de segunda a sexta, das *9h às 18h*.", [], at);
  insertStandardMessage(db, numberId, "Proposta enviada", "Acabei de enviar a proposta. Qualquer dúvida, é só chamar!", [], at);
}

/** The greeting and the out-of-hours reply switched on, a re-engagement of two attempts kept off. */
function writeAutomations(db: Db, numberId: number, at: string): void {
  const automations: Array<[string, boolean, unknown]> = [
    ["out_of_hours", true, { start: "08:30", end: "18:00", days: [false, true, true, true, true, true, false], message: "Olá! Estamos fora do horário agora. Respondemos a partir das 8h30. 😊" }],
    ["welcome", true, { message: "Olá! 👋 Seja bem-vindo(a) à Demo! Em que podemos ajudar?" }],
    ["re_engagement", false, { steps: [{ days: 3, message: "Oi! Ainda posso ajudar em algo?" }, { days: 6, message: "Passando para saber se ficou alguma dúvida." }] }],
  ];
  for (const [type, enabled, config] of automations) saveAutomation(db, numberId, type, enabled, config, at);
}
