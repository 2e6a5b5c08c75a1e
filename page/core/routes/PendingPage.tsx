import type { ComponentType } from "react";
import { useOutlet } from "react-router";
import { useTranslation } from "react-i18next";
import { Hourglass } from "lucide-react";
import { Empty, EmptyDescription, EmptyHeader, EmptyIcon, EmptyTitle } from "../ui/empty";

const made = new Map<string, ComponentType>();

/**
 * A screen that is not available yet. Links from working screens lead here, so it
 * reads as a finished empty state in the product's words; the name stays only in
 * `data-page` for routing tests. A matched child route shows in its place.
 */
export function pendingPageFor(name: string): ComponentType {
  let page = made.get(name);
  if (!page) {
    page = function Pending() {
      const { t } = useTranslation();
      const child = useOutlet();
      return (
        <section data-page={name} className="flex min-h-0 flex-1 flex-col">
          {child ?? (
            <Empty>
              <EmptyHeader>
                <EmptyIcon variant="icon">
                  <Hourglass aria-hidden />
                </EmptyIcon>
                <EmptyTitle>{t("pending_page.title", "Em breve")}</EmptyTitle>
                <EmptyDescription>
                  {t("pending_page.description", "Esta área ainda está sendo preparada e chega numa próxima versão.")}
                </EmptyDescription>
              </EmptyHeader>
            </Empty>
          )}
        </section>
      );
    };
    made.set(name, page);
  }
  return page;
}
