import { Link } from "react-router";
import { useTranslation } from "react-i18next";
import { useEnterpriseContext } from "../../companies";
import { buttonVariants } from "../../core/ui/button-variants";

/** The page of every address no route matches. */
export function NotFound() {
  const { t } = useTranslation();
  const { enterprise } = useEnterpriseContext();
  return (
    <main data-slot="not-found" className="flex flex-1 flex-col items-center justify-center gap-3 p-10 text-center">
      <p className="text-sm font-semibold text-vorn">404</p>
      <h1 className="text-2xl font-bold text-foreground">{t("page_not_found", "Página não encontrada")}</h1>
      <p className="max-w-md text-muted-foreground">
        {t("page_not_found_text", "Desculpe, não conseguimos encontrar a página que você está procurando.")}
      </p>
      <Link to={enterprise ? `/c/${enterprise.uuid}` : "/"} className={buttonVariants({ className: "mt-4" })}>
        {t("go_back_home", "Voltar para home")}
      </Link>
    </main>
  );
}
