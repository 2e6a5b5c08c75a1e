// "Salvar como modelo" of task details: the open card becomes a template of
// the current environment, named by its title.
import { useTranslation } from "react-i18next";
import { toast } from "../../core/ui";
import { serverIdOf, type Card } from "../card-record";
import { useCreateCardModel } from "./card-model-api";

/** Whether a card can be saved as a template there: a stored card that is not itself a template's. */
export function canSaveAsTemplate(card: Card, environmentId: number | null | undefined): boolean {
  const isTemplateCard = (card as { card_model_id?: unknown }).card_model_id != null;
  return !!environmentId && serverIdOf(card.id) !== undefined && !isTemplateCard;
}

export function useSaveAsTemplate() {
  const { t } = useTranslation();
  const create = useCreateCardModel();
  return (card: Card, environmentId: number) => {
    const cardId = serverIdOf(card.id);
    if (!cardId) return;
    const name = (card.title ?? "").trim() || t("untitled_template", { defaultValue: "Modelo sem título" });
    create.mutate(
      { card_id: cardId, environment_id: environmentId, name },
      {
        onSuccess: () => toast.success(t("template_saved", { defaultValue: "Modelo salvo" })),
        onError: () => toast.error(t("template_save_error", { defaultValue: "Erro ao salvar o modelo" })),
      },
    );
  };
}
