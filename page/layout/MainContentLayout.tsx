import { useLayoutEffect, useRef, useState, type CSSProperties, type ReactNode, type Ref } from "react";
import { useLocation, useNavigate } from "react-router";
import { WorkspaceTabs } from "../core/components";
import { cn } from "../core/ui/cn";
import { DefaultPageHeader } from "./DefaultPageHeader";
import { PageTitle } from "./PageTitle";

export interface ContentTab {
  href: string;
  label: ReactNode;
  icon?: ReactNode;
}

export interface MainContentLayoutProps {
  documentTitle?: string;
  headerTitle?: ReactNode;
  headerRightContent?: ReactNode;
  tabs?: ContentTab[];
  tabsContent?: ReactNode;
  filterSection?: ReactNode;
  children?: ReactNode;
  containerClassName?: string;
  contentClassName?: string;
  contentRef?: Ref<HTMLDivElement>;
  headerClassName?: string;
  floatingHeader?: boolean;
  disablePaddingX?: boolean;
  hideSearch?: boolean;
}

/** The active tab: the first whose address occurs in the path, else the first. */
export function activeTabOf(tabs: readonly ContentTab[], pathname: string): string {
  return (tabs.find((tab) => pathname.includes(tab.href)) ?? tabs[0])?.href ?? "";
}

/** A company page inside the frame's inset: title, header, tabs and filter bar, then the content. */
export function MainContentLayout({
  documentTitle,
  headerTitle,
  headerRightContent,
  tabs,
  tabsContent,
  filterSection,
  children,
  containerClassName,
  contentClassName,
  contentRef,
  headerClassName,
  floatingHeader,
  disablePaddingX,
  hideSearch,
}: MainContentLayoutProps) {
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const header = useRef<HTMLDivElement>(null);
  const [headerHeight, setHeaderHeight] = useState(0);

  useLayoutEffect(() => {
    const element = header.current;
    if (!floatingHeader || !element || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(() => setHeaderHeight(element.offsetHeight));
    observer.observe(element);
    return () => observer.disconnect();
  }, [floatingHeader]);

  const bar =
    tabsContent || tabs || filterSection ? (
      // The filters move under the tabs as a whole when both do not fit on one line, so neither is cut.
      <div data-slot="content-tabs-bar" className="flex flex-wrap items-center justify-between gap-x-3 gap-y-1 px-4 pb-2 lg:px-6">
        <div className="min-w-0 max-w-full">
          {tabsContent ??
            (tabs && (
              <WorkspaceTabs
                items={tabs.map((tab) => ({ key: tab.href, label: tab.label, icon: tab.icon }))}
                activeKey={activeTabOf(tabs, pathname)}
                onSelect={(href) => navigate(href)}
              />
            ))}
        </div>
        {filterSection}
      </div>
    ) : null;

  return (
    <div
      data-slot="main-content-layout"
      className={cn("relative flex min-h-0 flex-1 flex-col", containerClassName)}
      style={floatingHeader ? ({ "--content-header-h": `${headerHeight}px` } as CSSProperties) : undefined}
    >
      {documentTitle && <PageTitle>{documentTitle}</PageTitle>}
      <div ref={header} className={cn(floatingHeader && "absolute inset-x-0 top-0 z-10")}>
        <DefaultPageHeader
          title={headerTitle}
          rightContent={headerRightContent}
          hideSearch={hideSearch}
          headerClassName={headerClassName}
        />
        {bar}
      </div>
      <div
        ref={contentRef}
        data-slot="main-content"
        className={cn("min-h-0 flex-1 overflow-y-auto bg-[#f9f8f8] lg:py-4", !disablePaddingX && "px-4 lg:px-6", contentClassName)}
      >
        {children}
      </div>
    </div>
  );
}
