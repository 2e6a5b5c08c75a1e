import type { DistributionType, WpNotificationMode } from "./wp-settings";

interface Choice {
  key: string;
  label: string;
  description: string;
}

export const DISTRIBUTION_CHOICES: Record<DistributionType, Choice> = {
  none: { key: "none_text", label: "Nenhuma", description: "Todos os membros da empresa visualizam e acessam as mesmas tarefas, sem distinção." },
  round_robin: {
    key: "wp_dist_round_robin",
    label: "Rodízio",
    description: "As tarefas são atribuídas automaticamente a cada membro da equipe, um de cada vez, em sequência.",
  },
  selected_round_robin: {
    key: "wp_dist_selected_round_robin",
    label: "Rodízio entre pessoas selecionadas",
    description: "As tarefas são distribuídas em sequência apenas entre os membros que você escolher.",
  },
  manual: { key: "wp_dist_manual", label: "Escolher pessoas", description: "Defina manualmente quais membros terão acesso a cada tarefa." },
};

export const NOTIFICATION_CHOICES: Record<WpNotificationMode, Choice> = {
  responsible_only: {
    key: "wp_notif_responsible_only",
    label: "Só os responsáveis",
    description: "Quem for responsável pelo lead recebe todas as mensagens dele. Lead sem responsável não notifica ninguém.",
  },
  responsible_or_environment: {
    key: "wp_notif_responsible_or_environment",
    label: "Responsáveis, ou o ambiente todo",
    description: "Igual ao anterior, mas quando o lead ainda não tem responsável, todos os membros do ambiente são avisados.",
  },
  off: { key: "wp_notif_off", label: "Desligado", description: "Ninguém é notificado por mensagem de WhatsApp neste ambiente, nem os responsáveis." },
};

export const SAVE_FAILED_TEXT = "Erro ao salvar. Tente novamente.";
