import { formatDate } from "../dates.js";
import type { Db } from "./database.js";

type People = { owner: number; manager: number; member: number };

/** Stable uuids of the demo notes, so links into them survive a reset. */
export const NOTES_DEMO = {
  plan: "4d5e6f70-0001-4d00-8d00-000000000001",
  shared: "4d5e6f70-0002-4d00-8d00-000000000002",
  archived: "4d5e6f70-0003-4d00-8d00-000000000003",
  memberOwn: "4d5e6f70-0004-4d00-8d00-000000000004",
  cardNote: "4d5e6f70-0005-4d00-8d00-000000000005",
  cardFolderNote: "4d5e6f70-0006-4d00-8d00-000000000006",
  /** The board card whose "Notas" tab holds the demo card notes. */
  card: "3c4d5e6f-0008-4c00-8c00-000000000008",
  /** The open thread on the shared plan, with a reply from the member. */
  discussion: "dmoThreadPlanoAcao001",
  clientsFolder: "Clientes",
  folderName: "Projetos",
};

const paragraph = (id: string, text: string, extra: Record<string, unknown> = {}) => ({ type: "p", id, ...extra, children: [{ text }] });
const heading = (id: string, text: string) => ({ type: "h2", id, children: [{ text }] });

/**
 * Demo notes: the owner's plan in a folder, a pinned plan of action shared
 * with the member, an archived note, and the member's own note, so a new
 * user of the demo sees every tab of the notes page with something in it.
 */
export function writeNotesSeed(db: Db, now: Date, people: People, enterpriseId: number): void {
  const at = (hoursAgo: number) => formatDate(new Date(now.getTime() - hoursAgo * 3_600_000));
  const folder = Number(
    db
      .prepare("INSERT INTO note_folders (enterprise_id, user_id, parent_id, name, emoji, created_at) VALUES (?, ?, NULL, ?, '📁', ?)")
      .run(enterpriseId, people.owner, NOTES_DEMO.folderName, at(72)).lastInsertRowid,
  );
  const note = db.prepare(
    `INSERT INTO notes (uuid, enterprise_id, user_id, folder_note_id, title, description, status, pinned_at, position, updated_by, created_at, updated_at)
     VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)`,
  );
  const write = (uuid: string, owner: number, folderId: number | null, title: string, body: unknown[], options: { status?: string; pinned?: boolean; hoursAgo: number; position: number }) =>
    Number(
      note.run(uuid, enterpriseId, owner, folderId, title, JSON.stringify(body), options.status ?? "Ativa", options.pinned ? at(options.hoursAgo) : null, options.position, owner, at(options.hoursAgo + 24), at(options.hoursAgo))
        .lastInsertRowid,
    );

  write(NOTES_DEMO.plan, people.owner, folder, "Planejamento do trimestre", [
    heading("nts0000001", "Metas"),
    paragraph("nts0000002", "Lançar o novo cadastro e reduzir o tempo de resposta do suporte."),
    paragraph("nts0000003", "Revisar o orçamento com o financeiro", { indent: 1, listStyleType: "todo", checked: false }),
  ], { hoursAgo: 3, position: 1 });
  const shared = write(NOTES_DEMO.shared, people.owner, null, "Plano de ação da equipe", [
    paragraph("nts0000011", "Reunião semanal às segundas; cada um traz o que travou."),
    {
      type: "p",
      id: "nts0000012",
      children: [{ text: "Mariana cuida da pauta, " }, { text: "Olívia das decisões", comment: true, [`comment_${NOTES_DEMO.discussion}`]: true }, { text: "." }],
    },
  ], { pinned: true, hoursAgo: 1, position: 0 });
  db.prepare("INSERT INTO note_users (note_id, user_id) VALUES (?, ?)").run(shared, people.member);
  // a thread on the shared plan: the owner asks, the member answers
  db.prepare("INSERT INTO note_discussions (id, note_id, user_id, document_content, created_at) VALUES (?, ?, ?, ?, ?)").run(NOTES_DEMO.discussion, shared, people.owner, "Olívia das decisões", at(2));
  const comment = db.prepare("INSERT INTO note_comments (id, discussion_id, user_id, content_rich, created_at) VALUES (?, ?, ?, ?, ?)");
  const said = (id: string, text: string) => JSON.stringify([paragraph(id, text)]);
  comment.run("dmoCommentPlanoAcao01", NOTES_DEMO.discussion, people.owner, said("ntsc000001", "Quem decide quando a Olívia estiver de férias?"), at(2));
  comment.run("dmoCommentPlanoAcao02", NOTES_DEMO.discussion, people.member, said("ntsc000002", "Eu assumo as decisões nesse período."), at(1.5));
  write(NOTES_DEMO.archived, people.owner, null, "Ideias antigas", [paragraph("nts0000021", "Um painel de métricas na página inicial.")], { status: "Arquivada", hoursAgo: 240, position: 2 });
  write(NOTES_DEMO.memberOwn, people.member, null, "Minhas anotações", [paragraph("nts0000031", "Perguntar sobre as férias de julho.")], { hoursAgo: 5, position: 0 });

  // a folder inside the owner's folder, so the tree shows a second level
  db.prepare("INSERT INTO note_folders (enterprise_id, user_id, parent_id, name, emoji, color, created_at) VALUES (?, ?, ?, ?, '', '#3b82f6', ?)").run(enterpriseId, people.owner, folder, NOTES_DEMO.clientsFolder, at(70));

  // a card's own notes: one at its root and one in a folder of the card
  const card = db.prepare("SELECT id FROM cards WHERE uuid = ?").get(NOTES_DEMO.card) as { id: number } | undefined;
  if (!card) return;
  const cardFolder = Number(
    db.prepare("INSERT INTO note_folders (enterprise_id, user_id, parent_id, card_id, name, emoji, created_at) VALUES (?, ?, NULL, ?, 'Reuniões', '🗓️', ?)").run(enterpriseId, people.owner, card.id, at(48)).lastInsertRowid,
  );
  const onCard = (uuid: string, folderId: number | null, title: string, body: unknown[], hoursAgo: number) =>
    db.prepare("UPDATE notes SET card_id = ? WHERE id = ?").run(card.id, write(uuid, people.owner, folderId, title, body, { hoursAgo, position: 0 }));
  onCard(NOTES_DEMO.cardNote, null, "Critérios de aceite", [
    heading("nts0000041", "Pronto quando"),
    paragraph("nts0000042", "O formulário valida o e-mail antes de enviar", { indent: 1, listStyleType: "todo", checked: true }),
    paragraph("nts0000043", "A mensagem de erro aparece ao lado do campo", { indent: 1, listStyleType: "todo", checked: false }),
  ], 6);
  onCard(NOTES_DEMO.cardFolderNote, cardFolder, "Reunião de kickoff", [paragraph("nts0000051", "Escopo fechado; próxima revisão na sexta.")], 30);
}
