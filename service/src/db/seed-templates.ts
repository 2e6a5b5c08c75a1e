import type { Db } from "./database.js";
import { insertCategory, insertModel, setModelReview, type ModelCard, type ModelColumn } from "../models/environment-models.js";

const CATEGORIES: [name: string, color: string][] = [
  ["Financeiro", "#16a34a"],
  ["Recursos Humanos", "#db2777"],
  ["Marketing", "#9333ea"],
  ["Tecnologia", "#2563eb"],
  ["Vendas", "#ea580c"],
  ["Projetos", "#0891b2"],
  ["Operações", "#65a30d"],
  ["Design", "#e11d48"],
];

interface DemoModel {
  name: string;
  description: string;
  icon: string;
  categories: string[];
  views: string[];
  columns: string[];
  tags: [string, string][];
  cards: [column: number, title: string][];
  downloads: number;
}

// The service's own catalogue: public and approved, belonging to no company.
const CATALOGUE: DemoModel[] = [
  {
    name: "Funil de vendas",
    description: "Acompanhe oportunidades do primeiro contato ao fechamento, com etapas claras para o time comercial.",
    icon: "💼",
    categories: ["Vendas"],
    views: ["board", "list", "dashboard"],
    columns: ["Prospecção", "Qualificação", "Proposta", "Negociação", "Fechado"],
    tags: [["Quente", "#dc2626"], ["Frio", "#2563eb"]],
    cards: [[0, "Listar contatos da feira"], [1, "Ligar para a Acme"], [2, "Enviar proposta revisada"]],
    downloads: 1530,
  },
  {
    name: "Sprint de desenvolvimento",
    description: "Backlog, desenvolvimento, revisão de código e entrega: um quadro para times de software em ciclos curtos.",
    icon: "🚀",
    categories: ["Tecnologia", "Projetos"],
    views: ["board", "list", "calendar"],
    columns: ["Backlog", "Em desenvolvimento", "Revisão", "Pronto"],
    tags: [["Bug", "#dc2626"], ["Melhoria", "#16a34a"]],
    cards: [[0, "Configurar integração contínua"], [0, "Escrever testes de aceitação"]],
    downloads: 842,
  },
  {
    name: "Fluxo de caixa mensal",
    description: "Contas a pagar e a receber do mês, com etiquetas por centro de custo.",
    icon: "💰",
    categories: ["Financeiro"],
    views: ["board", "list"],
    columns: ["A pagar", "A receber", "Pago", "Recebido"],
    tags: [["Financeiro", "#757575"], ["Fluxo de Caixa", "#5A1980"]],
    cards: [],
    downloads: 999,
  },
  {
    name: "Admissão de colaboradores",
    description: "Do aceite da proposta ao primeiro dia: documentos, acessos e integração de quem chega.",
    icon: "🤝",
    categories: ["Recursos Humanos", "Operações", "Projetos"],
    views: ["board", "calendar"],
    columns: ["Documentação", "Acessos", "Integração", "Concluído"],
    tags: [],
    cards: [[0, "Coletar documentos"], [1, "Criar e-mail corporativo"]],
    downloads: 310,
  },
  {
    name: "Calendário editorial",
    description: "Planeje, produza e publique conteúdos para blog e redes sociais.",
    icon: "#9333ea",
    categories: ["Marketing", "Design"],
    views: ["board", "calendar"],
    columns: ["Ideias", "Produção", "Aprovação", "Publicado"],
    tags: [["Blog", "#0891b2"], ["Instagram", "#db2777"]],
    cards: [[0, "Post sobre lançamento"]],
    downloads: 57,
  },
];

const columnsOf = (names: string[]): ModelColumn[] => names.map((name) => ({ name, color: null }));
const cardsOf = (cards: [number, string][]): ModelCard[] => cards.map(([column, title]) => ({ column, title, priority: null }));

/** Template categories, the public catalogue, and templates of "Demo": one private, one waiting for staff review. */
export function writeTemplateSeed(db: Db, stamp: string, enterpriseId: number, people: { owner: number; manager: number }): void {
  for (const [name, color] of CATEGORIES) {
    const slug = name.normalize("NFD").replace(/[\u0300-\u036f]/g, "").toLowerCase().replace(/[^a-z0-9]+/g, "-");
    insertCategory(db, { name, slug, color, description: null, thumbnail: null, created_at: stamp });
  }
  const add = (m: DemoModel, owner: { enterpriseId: number | null; userId: number | null }, isPublic: boolean) =>
    insertModel(db, {
      ...owner,
      environmentId: null,
      name: m.name,
      description: m.description,
      icon: m.icon.startsWith("#") ? "" : m.icon,
      color: m.icon.startsWith("#") ? m.icon : null,
      thumbnail: null,
      public: isPublic,
      status: "active",
      saveCards: m.cards.length > 0,
      categories: m.categories,
      views: m.views,
      pipelines: columnsOf(m.columns),
      tags: m.tags.map(([name, color]) => ({ name, color })),
      cards: cardsOf(m.cards),
      stamp,
    });
  for (const m of CATALOGUE) {
    const id = add(m, { enterpriseId: null, userId: null }, true);
    setModelReview(db, id, "approved", stamp);
    db.prepare("UPDATE environment_models SET downloads_count = ? WHERE id = ?").run(m.downloads, id);
  }
  const own = { enterpriseId, userId: people.manager };
  add(
    {
      name: "Roadmap trimestral",
      description: "As iniciativas do trimestre da Demo, por fase.",
      icon: "🗺️",
      categories: ["Projetos"],
      views: ["board", "list"],
      columns: ["Planejado", "Em andamento", "Entregue"],
      tags: [],
      cards: [],
      downloads: 0,
    },
    own,
    false,
  );
  add(
    {
      name: "Atendimento ao cliente",
      description: "Chamados de suporte da Demo, enviados ao catálogo público e aguardando revisão da equipe Vorn.",
      icon: "🎧",
      categories: ["Operações"],
      views: ["board"],
      columns: ["Novo", "Em atendimento", "Resolvido"],
      tags: [["Urgente", "#dc2626"]],
      cards: [],
      downloads: 0,
    },
    own,
    true,
  );
  // The demo owner also works for the service's staff, so the back office can be tried with the demo data.
  db.prepare("UPDATE users SET is_staff = 1 WHERE id = ?").run(people.owner);
}
