// The filter's two pseudo-values ("none" responsible, "no_tags") named for the
// environment filter's chips, which otherwise label an unknown id "#" + id.
import { NO_TAGS } from "../../grid";

type T = (key: string, fallback: string) => string;

export const noResponsibleEntry = (t: T) => ({ id: "none", name: t("no_responsible", "Sem responsável") });
export const noTagEntry = (t: T) => ({ id: NO_TAGS, name: t("environment.kanban.filters.tags.no_tags", "Sem tag") });
