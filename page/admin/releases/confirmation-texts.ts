import type { ReleaseConfirmation } from "./release-records";

const CRITICAL_WARNING =
  "Esta é uma atualização CRÍTICA: assim que detectada, ela é baixada e instalada automaticamente em todos os clientes, que reiniciam sozinhos sem pedir confirmação — mesmo com o app aberto. Use só para correções urgentes.";
const IRREVERSIBLE = "Esta ação é irreversível (pode arquivar depois, mas clientes que já atualizaram permanecem na versão).";

/** Title, description and confirm text of a waiting confirmation. */
export function confirmationTexts({ release, kind, critical }: ReleaseConfirmation): { title: string; description: string; confirm: string } {
  const version = release.version;
  if (kind === "publish") {
    return critical
      ? { title: `Publicar versão ${version} como crítica?`, description: `${CRITICAL_WARNING} ${IRREVERSIBLE}`, confirm: "Confirmar e publicar crítica" }
      : {
          title: `Publicar versão ${version}?`,
          description: `Ao publicar, esta versão fica disponível pra todos os clientes instalados. Eles serão notificados na próxima checagem e podem escolher quando atualizar. ${IRREVERSIBLE}`,
          confirm: "Confirmar e publicar",
        };
  }
  return critical
    ? { title: `Marcar versão ${version} como crítica?`, description: CRITICAL_WARNING, confirm: "Confirmar e marcar crítica" }
    : {
        title: `Remover crítica da versão ${version}?`,
        description:
          "A partir de agora, clientes que ainda não atualizaram voltam a receber esta versão como uma atualização normal (com confirmação, sem reinício forçado).",
        confirm: "Confirmar e remover",
      };
}
