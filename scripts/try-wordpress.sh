#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lintwick developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A manual trial of lintwick-gather's batch (--sitemap) against a real WordPress: Debian's
# own wordpress package, served by PHP's built-in server on 127.0.0.1 at a free port, with
# a MariaDB server of its own (a fresh data folder, reached through a socket only). It
# makes the blog and its content through WordPress's own code (install.php, wp_insert_post,
# wp_insert_comment, and two trackbacks sent to the blog's trackback address), then, for a
# block theme (Twenty Twenty-Three) and a classic one (Twenty Twenty-One), with the comments
# broken into pages of 10, runs
# lintwick-gather --sitemap on the blog's wp-sitemap.xml and compares what it wrote with
# what the blog holds: posts and pages in the sitemap, posts gathered, trackback addresses
# expected and found (with --entries wordpress --pingbacks the pingbacks' too), and that no
# commenter's "Trackback from <a href=...>" is taken.
#
# Not run by the tests, since it installs packages and starts a database server. Run it
# as root on Debian 12 after building (cmake --preset default && cmake --build --preset
# default); it installs what is missing, stops the servers it started and removes the
# blog's configuration and data when it ends. The packages stay: no service of theirs is
# started while they install (a policy-rc.d forbids it, where the system has none of its
# own), and its last lines name the packages it installed, the services among them that
# would start at the next boot (Apache, which wordpress depends on, and MariaDB), and the
# one command that removes them. Exit status 0 when every comparison agrees.
#
#   scripts/try-wordpress.sh               # the outputs go away with the blog
#   scripts/try-wordpress.sh /tmp/trial    # the outputs of every run kept in /tmp/trial
#   LINTWICK_GATHER=/usr/bin/lintwick-gather scripts/try-wordpress.sh
set -euo pipefail
cd "$(dirname "$0")/.."
gather=${LINTWICK_GATHER:-$PWD/build/default/cli/lintwick-gather}
themes=(twentytwentythree twentytwentyone)

if [ "$(id -u)" -ne 0 ]; then
    echo "try-wordpress.sh: run as root (it installs packages and starts MariaDB)" >&2
    exit 1
fi
if [ ! -x "$gather" ]; then
    echo "try-wordpress.sh: $gather is missing: build first" \
         "(cmake --preset default && cmake --build --preset default)" >&2
    exit 1
fi

# The packages installed by this run, and their services, for the last lines to name.
installed_packages() {
    dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 == "ii" { print $2 }' | sort
}
new_packages=()
left_behind() {
    local services
    if [ ${#new_packages[@]} -eq 0 ]; then
        echo "== try-wordpress.sh installed no package (those it needs were there already)"
        return
    fi
    # The units themselves, not their aliases (mysql.service is mariadb.service).
    services=$(dpkg -L "${new_packages[@]}" 2>/dev/null | grep -E '^/lib/systemd/system/[^/@]+\.service$' |
               while read -r unit; do [ -L "$unit" ] || echo "${unit##*/}"; done | sort -u | tr '\n' ' ')
    echo "== try-wordpress.sh leaves ${#new_packages[@]} packages it installed: ${new_packages[*]}"
    [ -z "$services" ] ||
        echo "   none of their services was started; where systemd runs, these may start at the next boot: $services"
    echo "   to remove them: apt-get purge ${new_packages[*]}"
}
# Debian starts a package's service as it installs it (Apache on port 80 of every
# interface, the system's MariaDB): invoke-rc.d asks /usr/sbin/policy-rc.d first, whose
# exit status 101 forbids it. A policy the system has already is left as it is.
policy=/usr/sbin/policy-rc.d
own_policy=
remove_policy() { [ -z "$own_policy" ] || rm -f "$policy"; own_policy=; }
trap remove_policy EXIT
if [ ! -e "$policy" ]; then
    own_policy=yes
    printf '#!/bin/sh\n# scripts/try-wordpress.sh: no service starts while it installs\nexit 101\n' \
        > "$policy"
    chmod 755 "$policy"
fi
before=$(installed_packages)
scripts/install-packages.sh wordpress wordpress-theme-twentytwentythree \
    wordpress-theme-twentytwentyone mariadb-server php-cli php-mysql php-xml curl
remove_policy
mapfile -t new_packages < <(comm -13 <(echo "$before") <(installed_packages))

work=$(mktemp -d /tmp/try-wordpress.XXXXXX)
out=${1:-$work/runs}
mkdir -p "$out"
out=$(cd "$out" && pwd)
port=$(php -r '$s = stream_socket_server("tcp://127.0.0.1:0");
                echo substr(strrchr(stream_socket_get_name($s, false), ":"), 1);')
blog=http://127.0.0.1:$port
# Debian's wp-config.php reads /etc/wordpress/config-NAME.php for the WORDPRESS_CONFIG
# that the router and the PHP scripts below set: a name of this run's own, so that no
# other blog's configuration is touched.
config_name=lintwick-trial-$port
config=/etc/wordpress/config-$config_name.php
db_pid=
web_pid=

stop() {
    if [ -n "$web_pid" ]; then
        kill -TERM -- "-$web_pid" 2>/dev/null || true
        wait "$web_pid" 2>/dev/null || true
    fi
    if [ -n "$db_pid" ]; then
        kill -TERM "$db_pid" 2>/dev/null || true
        wait "$db_pid" 2>/dev/null || true
    fi
    rm -f "$config"
    rm -rf "$work"
    left_behind
}
trap stop EXIT

echo "== MariaDB with its own data in $work/db"
mariadb-install-db --user=root --datadir="$work/db" --auth-root-authentication-method=socket \
    --skip-test-db > "$work/mariadb-install.log" 2>&1
mariadbd --user=root --datadir="$work/db" --socket="$work/mysql.sock" --skip-networking \
    --pid-file="$work/mariadbd.pid" --log-error="$work/mariadbd.log" > "$work/mariadbd.out" 2>&1 &
db_pid=$!
for _ in $(seq 150); do
    mariadb-admin --socket="$work/mysql.sock" -u root ping > /dev/null 2>&1 && break
    sleep 0.2
done
mariadb --socket="$work/mysql.sock" -u root -e "CREATE DATABASE wptrial;
    CREATE USER 'wptrial'@'localhost' IDENTIFIED BY 'wptrial';
    GRANT ALL ON wptrial.* TO 'wptrial'@'localhost';"

cat > "$config" <<EOF
<?php
define('DB_NAME', 'wptrial');
define('DB_USER', 'wptrial');
define('DB_PASSWORD', 'wptrial');
define('DB_HOST', 'localhost:$work/mysql.sock');
define('WP_HOME', '$blog');
define('WP_SITEURL', '$blog');
define('WP_CONTENT_DIR', '/var/lib/wordpress/wp-content');
define('DISABLE_WP_CRON', true);
define('AUTOMATIC_UPDATER_DISABLED', true);
EOF

# PHP's built-in server: static files as they are, PHP files run, every other address to
# WordPress's index.php (its pretty permalinks and wp-sitemap.xml).
cat > "$work/router.php" <<EOF
<?php
\$root = '/usr/share/wordpress';
\$path = urldecode(parse_url(\$_SERVER['REQUEST_URI'], PHP_URL_PATH) ?? '/');
\$file = str_contains(\$path, '..') ? \$root . '/index.php' : \$root . \$path;
if (is_dir(\$file) && is_file(rtrim(\$file, '/') . '/index.php'))
    \$file = rtrim(\$file, '/') . '/index.php';
if (!is_file(\$file))
    \$file = \$root . '/index.php';
elseif (!str_ends_with(\$file, '.php'))
    return false;
\$_SERVER['WORDPRESS_CONFIG'] = '$config_name';
\$_SERVER['SCRIPT_FILENAME'] = \$file;
\$_SERVER['SCRIPT_NAME'] = \$_SERVER['PHP_SELF'] = substr(\$file, strlen(\$root));
chdir(dirname(\$file));
require \$file;
EOF
# What the PHP scripts below start with: WordPress loaded for this blog.
cat > "$work/blog.php" <<EOF
<?php
\$_SERVER['HTTP_HOST'] = '127.0.0.1:$port';
\$_SERVER['REQUEST_URI'] = '/';
\$_SERVER['WORDPRESS_CONFIG'] = '$config_name';
require '/usr/share/wordpress/wp-load.php';
EOF
in_blog() { php -r "require '$work/blog.php'; $1"; }

echo "== WordPress $(php -r 'include "/usr/share/wordpress/wp-includes/version.php"; echo $wp_version;') at $blog/"
# Several workers, so that WordPress's requests to itself during the install get answers
# and pages are served at once as lintwick-gather asks for them.
PHP_CLI_SERVER_WORKERS=4 setsid php -S "127.0.0.1:$port" -t /usr/share/wordpress \
    "$work/router.php" > "$work/php-server.log" 2>&1 &
web_pid=$!
for _ in $(seq 100); do
    curl -s -o /dev/null "$blog/wp-login.php" && break
    sleep 0.1
done
curl -sS -o "$work/install.html" --data-urlencode weblog_title='Lintwick trial' \
    --data-urlencode user_name=admin --data-urlencode admin_password=trial-Pass-2026 \
    --data-urlencode admin_password2=trial-Pass-2026 --data-urlencode pw_weak=1 \
    --data-urlencode admin_email=admin@blog.example --data-urlencode blog_public=1 \
    "$blog/wp-admin/install.php?step=2"
if ! grep -q '<h1>Success!</h1>' "$work/install.html"; then
    echo "try-wordpress.sh: WordPress's install did not succeed (see $work/install.html)" >&2
    exit 1
fi

echo "== posts, pages and comments"
cat > "$work/content.php" <<'EOF'
<?php
// The trial's posts and pages, each made for one case of the trackback reading.
require __DIR__ . '/blog.php';
update_option('comment_previously_approved', 0);  // trackbacks from new sources go live
// Comments broken into pages of 10 (the newest page shown first, WordPress's default): a
// post with many trackbacks is read on every page of its comments.
update_option('page_comments', 1);
update_option('comments_per_page', 10);
update_option('default_comments_page', 'newest');

$day = 0;
function trial_post($title, $type = 'post', $comments = 'open') {
    global $day;
    $id = wp_insert_post([
        'post_title' => $title, 'post_type' => $type, 'post_status' => 'publish',
        'post_content' => "<!-- wp:paragraph -->\n<p>Some words about $title.</p>\n<!-- /wp:paragraph -->",
        'post_author' => 1, 'comment_status' => $comments, 'ping_status' => $comments,
        'post_date' => gmdate('Y-m-d H:i:s', strtotime('2026-01-05 09:00:00') + 86400 * ++$day),
    ], true);
    if (is_wp_error($id)) { fwrite(STDERR, $id->get_error_message() . "\n"); exit(1); }
    return $id;
}
$clock = strtotime('2026-03-01 10:00:00');
function trial_comment($post, $type, $url, $text = '', $approved = 1, $parent = 0) {
    global $clock;
    $clock += 60;  // one a minute: the comment list shows them in this order
    $host = parse_url($url, PHP_URL_HOST) ?: 'nowhere';
    $id = wp_insert_comment([
        'comment_post_ID' => $post, 'comment_type' => $type, 'comment_parent' => $parent,
        'comment_author' => ($type === 'comment' ? 'Reader at ' : 'Post on ') . $host,
        'comment_author_email' => $type === 'comment' ? "reader@$host" : '',
        'comment_author_url' => $url, 'comment_approved' => $approved,
        'comment_content' => $text !== '' ? $text : '[...] a few words about it [...]',
        'comment_date' => gmdate('Y-m-d H:i:s', $clock),
        'comment_date_gmt' => gmdate('Y-m-d H:i:s', $clock),
    ]);
    if (!$id) { fwrite(STDERR, "a comment on post $post failed\n"); exit(1); }
    return $id;
}
$T = 'trackback'; $P = 'pingback'; $C = 'comment';
$spam = 'Trackback from <a href="http://spam.example/">cheap pills</a>';

$p = trial_post('Three trackbacks');
wp_set_post_tags($p, ['trackbacks', 'trial']);
trial_comment($p, $T, 'http://source-1.example/2026/01/on-it/');
trial_comment($p, $C, 'http://reader-1.example/', 'Nice post.');
trial_comment($p, $T, 'http://source-2.example/2026/01/reply/');
trial_comment($p, $T, 'http://source-3.example/blog/?p=7');

$p = trial_post('A trackback and a pingback');
trial_comment($p, $T, 'http://source-4.example/post/');
trial_comment($p, $P, 'http://source-5.example/linking-post/');

$p = trial_post('Pingbacks only');
trial_comment($p, $P, 'http://source-6.example/a/');
trial_comment($p, $P, 'http://source-7.example/b/');

$p = trial_post('A commenter writes Trackback from');
trial_comment($p, $T, 'http://source-8.example/real/');
trial_comment($p, $C, 'http://commenter.example/', $spam);

$p = trial_post('Only a commenter writes Trackback from');
trial_comment($p, $C, '', $spam);

$p = trial_post('Many trackbacks');  // more than one line of 254 characters, on 3 pages
for ($i = 1; $i <= 25; $i++)
    trial_comment($p, $T, "http://source-m$i.example/2026/02/a-rather-long-post-title-number-$i/");

$p = trial_post('Unusual source addresses');  // WordPress keeps at most 200 characters
trial_comment($p, $T, 'http://source-20.example');
trial_comment($p, $T, 'http://source-21.example/read?id=3&lang=en');
trial_comment($p, $T, 'http://source-22.example/' . str_repeat('very-long-segment-', 9) . 'end/');
trial_comment($p, $T, 'http://source-23.example/%E6%97%A5%E6%9C%AC/');

$p = trial_post('Held, spam and trashed trackbacks');
trial_comment($p, $T, 'http://source-24.example/approved/');
trial_comment($p, $T, 'http://source-25.example/held/', '', 0);
trial_comment($p, $T, 'http://source-26.example/spam/', '', 'spam');
trial_comment($p, $T, 'http://source-27.example/trash/', '', 'trash');

$p = trial_post('A reply to a trackback');  // the reply stands inside the trackback's item
$tb = trial_comment($p, $T, 'http://source-28.example/x/');
trial_comment($p, $C, 'http://replier.example/', 'Replying to the trackback.', 1, $tb);
trial_comment($p, $P, 'http://source-29.example/y/');

trial_post('No comments at all');

$p = trial_post('Comments closed', 'post', 'closed');
trial_comment($p, $T, 'http://source-30.example/closed/');
trial_comment($p, $C, 'http://reader-2.example/', 'Said before closing.');

$received = trial_post('Trackbacks sent to wp-trackback');

$page = trial_post('About this blog', 'page');
trial_comment($page, $T, 'http://source-31.example/about-link/');
trial_comment($page, $P, 'http://source-32.example/about-ping/');

echo get_permalink($received), "\n";
EOF
# The permalinks first, in a process of their own, so that content.php's links have them.
in_blog "global \$wp_rewrite; \$wp_rewrite->set_permalink_structure('/%year%/%monthnum%/%postname%/');
         flush_rewrite_rules(false);"
receiver=$(php "$work/content.php")
# Two trackbacks through WordPress's own receiver, 16 seconds apart: WordPress refuses a
# comment within 15 seconds of the last one with the same address or e-mail address, and
# a trackback has none.
for n in 40 41; do
    [ "$n" = 40 ] || sleep 16
    answer=$(curl -sS \
        --data-urlencode "url=http://source-$n.example/2026/03/sent-$n/" \
        --data-urlencode "title=Sent $n" --data-urlencode "excerpt=We wrote about it." \
        --data-urlencode "blog_name=Source $n" "${receiver%/}/trackback/")
    if ! grep -q '<error>0</error>' <<< "$answer"; then
        echo "try-wordpress.sh: the trackback from source-$n was refused: ${answer:0:300}" >&2
        exit 1
    fi
done

# What each post's page should show: "URL<TAB>kind<TAB>t:SOURCE p:SOURCE ...", the
# approved pings in the order of the comment list, each source as WordPress links it.
cat > "$work/expected.php" <<'EOF'
<?php
require __DIR__ . '/blog.php';
$posts = get_posts(['post_type' => ['post', 'page'], 'post_status' => 'publish',
                    'numberposts' => -1, 'orderby' => 'ID', 'order' => 'ASC']);
foreach ($posts as $post) {
    $pings = [];
    foreach (get_comments(['post_id' => $post->ID, 'status' => 'approve',
                           'orderby' => 'comment_date_gmt', 'order' => 'ASC']) as $c) {
        if ($c->comment_type === 'trackback' || $c->comment_type === 'pingback')
            $pings[] = $c->comment_type[0] . ':'
                     . html_entity_decode(get_comment_author_url($c), ENT_QUOTES | ENT_HTML5);
    }
    echo get_permalink($post), "\t", $post->post_type, "\t", implode(' ', $pings), "\n";
}
EOF
php "$work/expected.php" > "$out/expected.tsv"

# The addresses of the posts' and pages' sitemaps that the index lists.
php -r '$index = simplexml_load_file($argv[1]);
        foreach ($index->sitemap as $s) echo $s->loc, "\n";' "$blog/wp-sitemap.xml" \
    > "$out/sitemaps.txt"
grep -E '/wp-sitemap-posts-(post|page)-[0-9]+\.xml$' "$out/sitemaps.txt" | while read -r map; do
    php -r 'foreach (simplexml_load_file($argv[1])->url as $u) echo $u->loc, "\n";' "$map"
done > "$out/sitemap-posts.txt"
echo "$blog/wp-sitemap.xml lists:"
sed 's/^/    /' "$out/sitemaps.txt"

# compare.php EXPECTED SITEMAP-POSTS JSONL trackbacks|pings: one line a post, then the
# totals; exit status 1 on any difference. The expected lines are the addresses packed
# as lintwick writes them: chunks of at most 254 bytes, the newest chunk first.
cat > "$work/compare.php" <<'EOF'
<?php
[, $expectedFile, $postsFile, $jsonFile, $mode] = $argv;
// A link as the page's markup writes it: an IRI, whose percent-encoded UTF-8 characters
// (not ASCII ones) past the host stand as themselves.
function as_iri(string $url): string {
    if (!preg_match('#^([a-z][a-z0-9+.-]*://[^/?\#]*)(.*)$#is', $url, $m)) return $url;
    return $m[1] . preg_replace_callback('/(?:%[0-9A-Fa-f]{2})+/', function ($run) {
        $bytes = rawurldecode($run[0]);
        $printable = preg_match('//u', $bytes) === 1
                  && !preg_match('/[\x00-\x7f\x{80}-\x{9f}\s]/u', $bytes);
        return $printable ? $bytes : $run[0];
    }, $m[2]);
}
function pack_lines(array $addresses): array {
    $chunks = [''];
    foreach ($addresses as $a) {
        $last = count($chunks) - 1;
        $s = $chunks[$last] . ' ' . $a;
        if (strlen($s) >= 255) $chunks[] = $a; else $chunks[$last] = $s;
    }
    return array_reverse($chunks);
}
$expected = [];
foreach (file($expectedFile, FILE_IGNORE_NEW_LINES) as $line) {
    [$url, , $pings] = array_pad(explode("\t", $line), 3, '');
    $addresses = [];
    foreach (array_filter(explode(' ', $pings)) as $ping) {
        [$type, $source] = explode(':', $ping, 2);
        if ($type === 't' || $mode === 'pings')
            $addresses[] = as_iri((str_ends_with($source, '/') ? $source : "$source/") . 'trackback/');
    }
    $expected[$url] = $addresses;
}
$listed = file($postsFile, FILE_IGNORE_NEW_LINES | FILE_SKIP_EMPTY_LINES);
$gathered = [];
foreach (file($jsonFile, FILE_IGNORE_NEW_LINES | FILE_SKIP_EMPTY_LINES) as $line) {
    $post = json_decode($line, true);
    $gathered[$post['url']] = $post;
}
$bad = 0; $wanted = 0; $found = 0;
foreach ($listed as $url) {
    $want = pack_lines($expected[$url] ?? []);
    $wantAddresses = array_values(array_filter(explode(' ', implode(' ', $want)), 'strlen'));
    $wanted += count($wantAddresses);
    $post = $gathered[$url] ?? ['error' => 'not gathered'];
    if (isset($post['error'])) { echo "ERROR    $url: {$post['error']}\n"; $bad++; continue; }
    $found += count($post['addresses']);
    $same = $post['addresses'] === $wantAddresses && $post['lines'] === $want;
    $bad += $same ? 0 : 1;
    printf("%-8s %2d expected %2d found  %s\n", $same ? 'ok' : 'MISMATCH', count($wantAddresses),
           count($post['addresses']), $url);
    foreach (array_diff($wantAddresses, $post['addresses']) as $a) echo "    not found: $a\n";
    foreach (array_diff($post['addresses'], $wantAddresses) as $a) echo "    extra:     $a\n";
}
foreach (array_diff(array_keys($gathered), $listed) as $url) { echo "NOT IN THE SITEMAP $url\n"; $bad++; }
printf("%d posts and pages in the sitemap, %d gathered; %s expected %d, found %d; %d differ\n",
       count($listed), count(array_intersect(array_keys($gathered), $listed)),
       $mode === 'pings' ? 'addresses (pingbacks too)' : 'trackback addresses',
       $wanted, $found, $bad);
exit($bad ? 1 : 0);
EOF

# Runs lintwick-gather with the arguments after NAME, its outputs in $out/THEME-NAME.*;
# prints the seconds it took.
gather_run() {
    local name=$1 start rc=0
    shift
    start=$(date +%s%N)
    "$gather" "$@" > "$out/$theme-$name.out" 2> "$out/$theme-$name.err" || rc=$?
    echo "$rc" > "$out/$theme-$name.rc"
    awk -v ns=$(($(date +%s%N) - start)) 'BEGIN { printf "%.2f", ns / 1e9 }'
}
agree=0
for theme in "${themes[@]}"; do
    in_blog "switch_theme('$theme'); echo get_stylesheet() === '$theme' ? '' : 'no theme';" \
        | grep -q . && { echo "try-wordpress.sh: theme $theme could not be activated" >&2; exit 1; }
    kind=$(in_blog "echo wp_is_block_theme() ? 'block' : 'classic';")
    echo "== theme $theme ($kind theme)"
    t_json=$(gather_run json --json --sitemap "$blog/wp-sitemap.xml")
    t_pings=$(gather_run pings --json --entries wordpress --pingbacks --sitemap "$blog/wp-sitemap.xml")
    t_text=$(gather_run text -v --sitemap "$blog/wp-sitemap.xml")
    statuses=$(cat "$out/$theme"-{json,pings,text}.rc | tr '\n' ' ')
    echo "    lintwick-gather's exit statuses: $statuses"
    [ "$statuses" = "0 0 0 " ] || agree=1
    php "$work/compare.php" "$out/expected.tsv" "$out/sitemap-posts.txt" "$out/$theme-json.out" \
        trackbacks > "$out/$theme-json.compare" || agree=1
    php "$work/compare.php" "$out/expected.tsv" "$out/sitemap-posts.txt" "$out/$theme-pings.out" \
        pings > "$out/$theme-pings.compare" || agree=1
    echo "    default reading ($t_json s): $(tail -n 1 "$out/$theme-json.compare")"
    grep -v '^ok ' "$out/$theme-json.compare" | sed '$d; s/^/        /'
    echo "    --entries wordpress --pingbacks ($t_pings s): $(tail -n 1 "$out/$theme-pings.compare")"
    grep -v '^ok ' "$out/$theme-pings.compare" | sed '$d; s/^/        /'
    # The text sections, written back from the JSON lines, must be the text run's output.
    php -r '$first = true;
            foreach (file($argv[1], FILE_IGNORE_NEW_LINES) as $l) {
                $post = json_decode($l, true);
                echo $first ? "" : "\n", "==> ", $post["url"], " <==\n";
                foreach ($post["lines"] ?? [] as $line) echo $line, "\n";
                $first = false;
            }' "$out/$theme-json.out" > "$out/$theme-json-as-text.out"
    if cmp -s "$out/$theme-json-as-text.out" "$out/$theme-text.out"; then
        echo "    text output ($t_text s): the same lines as the JSON run"
    else
        echo "    text output ($t_text s): DIFFERS from the JSON run's lines"
        agree=1
    fi
    if grep -l 'spam\.example' "$out/$theme-json.out" "$out/$theme-text.out" > /dev/null; then
        echo "    a commenter's \"Trackback from\" was taken"
        agree=1
    fi
    other=$(cd "$out" && grep -v -e "^Chromium's sandbox is off" \
        -e '^lintwick-gather: http.*: read ' -e '^lintwick-gather: http.*: [0-9]* entr' \
        "$theme"-*.err || true)
    [ -z "$other" ] || printf '    on standard error:\n%s\n' "$other" | sed '2,$s/^/        /'
done
[ "$agree" = 0 ] && echo "== everything agrees" || echo "== some results differ (see above)"
case $out in "$work"/*) ;; *) echo "outputs in $out" ;; esac
exit "$agree"
